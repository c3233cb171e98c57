// Critical pairs, Buchberger's criteria in the form of Gebauer and Moeller,
// and the basis services of the F4 loop.
#ifndef QUARN_CRIT_H
#define QUARN_CRIT_H

#include "dpol.h"

namespace quarn {
inline namespace QUARN_NS {

struct Crit {
  UI32 degree;       // total degree of the lcm, homogenising slot included
  Expos cofactor_f;  // lcm / lm(f), null for 1 (bare vector)
  Expos cofactor_g;  // lcm / lm(g), null for 1
  Expos lcm;         // lcm of the two leading monomials (bare vector)
  Dpol f;            // the older polynomial
  Dpol g;
  Crit* next;
  // Kept beside the lcm when the pair is made, so that the criteria and the
  // order of pairs seldom read the full-width vectors:
  ExposMask mask;    // support mask of lcm
  UI32 head_degree;  // degree of lcm in the first block
  UI32 head_top;     // head_top_Expos(lcm)
  UI8 coprime;       // Disjoint: lm(f) and lm(g) share no variable but the homogenising one
  UI8 f_is_lcm;      // lm(f) is the lcm (cofactor_f is 1)
};

extern Pool pool_Crit;  // its root: root_of_Crit
extern Crit* z_Crit;

inline UI32 number(const DpolHead* p) { return p->w[kNumber]; }

Crit* new_Crit();
Crit* kill_deep_Crit(Crit* c);
void kill_all_Crit(Crit* l);
Crit* init_Crit();
int comp_Crit(const Crit* a, const Crit* b);
using Crit_cmp = int (*)(const Crit*, const Crit*);
Crit* trier_Crit(Crit* l, Crit_cmp cmp);
Crit* updatD(Crit* a, Crit* b);
Crit* make_Crit1(Dpol f, Dpol g);
Crit* generate_Crit(Dpol h, Dpol* G, UI32 n);
int crit2(const UI32* m, const UI32* L, const UI32* a, const UI32* b);
Crit* crit2onLPC(const UI32* m, Crit* l);
int Disjoint(Crit* c);
Crit* critBackonD1(UI32 d, const UI32* L, Crit* l);
Crit* critBackEtrangeronLPC(Crit* l);
UI32 updatF(const UI32* m, Dpol h, Dpol* G, UI32 n, UI32 cap);
void reductors(Dpol* R, UI32* n, Dpol* A, UI32 k, UI32 cap);
int is_reducible(Dpol p, Dpol* Q, UI32 k);
// The mask of lm(q) with its homogenising slot taken as 0.
ExposMask lead_mask_dehomogenised(Dpol q);
// is_reducible(p, Q, k) with the masks at hand: mp that of lm(p), mq[i]
// that of Q[i] from lead_mask_dehomogenised.
int is_reducible_masked(Dpol p, ExposMask mp, Dpol* Q, const ExposMask* mq, UI32 k);
int is_eliminated_Expos(const UI32* t, int skip, UI32 k);
UI32 restriction(Dpol* G, UI32 n);

// The four steps that bring the pair set P and the basis G up to date when h
// joins the basis.  The new pairs get their cofactors once the filter has
// kept them: nothing before reads them.
void update_pairs_and_basis(Dpol h, Crit** P, Dpol* G, UI32* n);

}  // namespace QUARN_NS
}  // namespace quarn

#endif

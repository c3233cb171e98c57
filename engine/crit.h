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
int is_eliminated_Expos(const UI32* t, int skip, UI32 k);
UI32 restriction(Dpol* G, UI32 n);

// The four steps that bring the pair set P and the basis G up to date when h
// joins the basis.
void update_pairs_and_basis(Dpol h, Crit** P, Dpol* G, UI32* n);

}  // namespace QUARN_NS
}  // namespace quarn

#endif

// Buchberger's algorithm with the sugar strategy: critical pairs chosen by
// smallest sugar, the Gebauer-Moeller criteria, S-polynomials reduced
// completely and made monic, and history files that record every
// reduction and can replay it instead.
//
// Every polynomial of a run is a sugar polynomial (sugarPol): a header term
// cell whose coefficient slot holds the address of a statistics record (the
// sugar is its `sucre`), followed by the polynomial proper.  The reduction
// routines also serve plain polynomials (the normal forms): a view type
// tells them where a list element's polynomial starts.
//
// The state is process-wide: one run at a time.  The out-of-line members
// are in the sugar_*_impl.h headers, compiled by the instance's unit under
// pool/.
#pragma once

#include "src/algorithms/algo_instance.h"
#include "src/kernel/dmp.h"

class BUS;
class RCBUS;
class WCBUS;

// How the last run ended.
enum class Sugar_Stop {
  None,            // no run yet
  Complete,        // every pair treated: a Groebner basis
  Unit_Ideal,      // a nonzero constant was found
  Interrupted,     // stopped by an interrupt: partial
  Degree_Window,   // pairs left out by the degree window: truncated
  Dimension_Zero,  // pairs dropped once the staircase was finite: partial
};

template <class A>
class Sugar {
 public:
  using I = typename A::Poly_Instance;
  using X = Dmp<I>;
  using Poly = typename X::Poly;
  using List = typename X::List;
  using C = typename X::C;
  using D = typename X::D;
  using Ord = typename X::Ord;
  using Lists = typename X::Lists;
  using Word = Order_Word;
  using Pair_Pool = Object_Pool<typename A::Pair_Traits>;
  using Pair = typename A::Pair_Traits::Cell*;

  // Where the polynomial of a list element starts.
  struct Header_View {
    static Poly pol(Poly f) { return f->_rest; }
  };
  struct Plain_View {
    static Poly pol(Poly f) { return f; }
  };

  // --- process-wide state ------------------------------------------------------
  static inline const char* info_string = nullptr;  // current step; null when no run is active
  static inline Boolean want_show_info = FALSE;     // one-shot request for a progress line
  static inline int dim_of_basis = -2;              // -2 unknown, -1 not dim 0, 0 no solution, else count
  static inline RCBUS* hist_read = nullptr;
  static inline WCBUS* hist_write = nullptr;
  static inline Boolean hist_read_EOF = TRUE;
  static inline Boolean deja_depasse_capacite = FALSE;
  static inline Sugar_Stop last_stop = Sugar_Stop::None;
  static inline unsigned long spol_computed = 0;  // S-polynomials reduced by the last run
  static inline unsigned long spol_replayed = 0;  // results taken from the history by the last run
  static constexpr const char* history_in = "tov.Rhistory";
  static constexpr const char* history_out = "tov.Whistory";

  // --- package -------------------------------------------------------------------
  static void init();
  static void set(int n, int block, unsigned third);
  static void inter_info();
  static inline void (*handler)() = &Sugar::inter_info;

  // --- sugar polynomials ---------------------------------------------------------
  static Poly pol(Poly f) { return f->_rest; }
  static unsigned sugar(Poly f) { return X::stats(f)->sucre; }
  static void set_sugar(Poly f, unsigned s);
  static unsigned virtualDegree(Poly f) { return X::totalDegree(pol(f)); }
  static Poly hMonic(Poly f) {
    if (f != nullptr && pol(f) != nullptr) X::hMonic(pol(f));
    return f;
  }
  // Removes the header cell and its record; gives the polynomial.
  static Poly strip(Poly f);
  static void kill_sugar(Poly f) { X::kill_all(strip(f)); }

  // --- the algorithm ---------------------------------------------------------------
  static List gbasis(List l, int redcrit, int info, BUS* bus);
  static List Gbasis(List l, int redcrit, int info, BUS* bus);
  static void minGbasis(List G);

  // --- reduction, for sugar polynomials and, with Plain_View, plain lists ------
  template <class V>
  static Poly find_appropriate(const Word* m, List F);
  static Poly redPo_sugar(Poly h, List F);
  template <class V = Header_View>
  static Poly redPo1(Poly q, List F);
  template <class V = Header_View>
  static Poly tail_reduce(Poly p, List F);
  static Poly credPol(Poly h, List F) {
    if (F != nullptr && h != nullptr) tail_reduce<Header_View>(pol(h), F);
    return h;
  }

  // --- pairs -------------------------------------------------------------------------
  static Word* lcm(Pair c) { return lcm_of(c); }
  static unsigned totdeg(Pair c) { return c->totdeg; }
  static Pair make_SCrit(Poly g, Poly f, unsigned s);
  static Pair make_pairs(List G, Poly f, unsigned s);
  static int comp_SCrit(Pair a, Pair b);  // comp_SCrit__BigDexp__VGF of that instance
  static Pair sort_pairs(Pair c) { return Pair_Pool::sort(c, &comp_SCrit); }
  static Pair updatD(Pair fresh, Pair old);
  static bool critT(Pair c);
  static bool critM(const Word* m, const Word* u) { return Ord::is_sub(u, m); }
  static Pair critMonD1(const Word* m, Pair list);
  static Pair critBonD(const Word* m, Pair D);  // criterion B (critB) on every pair of D
  static Pair critMTonD1(Pair N);
  static List updatF(Poly f, unsigned s, List G);
  static void free_pairs(Pair c) { Pair_Pool::give_back_all(c, false); }
  static Pair select_a_Critpair(Pair& D);

  // --- S-polynomials and history ---------------------------------------------------
  static Poly syzygy(Pair c);
  static Poly normalForm(Pair c, List F);
  static UI32 fingerprint(List sorted);
  static void open_history(UI32 print);
  static void close_history();
  static void check_history_used();

  // --- debug printers ----------------------------------------------------------------
  template <class P>
  static P print_pair(P pr, Pair c);
  template <class P>
  static P pseudo_list(P pr, Pair c);

 private:
  // One run's locals that the phases share.
  struct Run {
    List G = nullptr;
    List F = nullptr;
    List* F_tail = nullptr;
    Pair D = nullptr;
    int* powers = nullptr;  // exponent of the last pure power of each variable, -1: none
    unsigned degree = 0;
    float start = 0;
    int redcrit = 0;
    int info = 0;
    int caller_info = 0;
    bool verbose = false;
    bool exit_dim0 = false;
    bool legend_shown = false;
    bool dim0 = false;
    bool dropped_at_dim0 = false;
    bool unit = false;
  };
  static List run(List l, int redcrit, int info, BUS* bus);
  static void load_input(Run& r, List l);
  static void add_pairs(Run& r, Poly f, unsigned s);
  static bool main_step(Run& r, Pair c);
  static void note_powers(Run& r, Poly h);
  static void check_dimension(Run& r);
  static bool escalier_complet(const Run& r);
  static void degree_line(Run& r, Pair c);
  static void show_result(Run& r, Pair c, Poly h);
  static void star(char c);
  static List unit_ideal(Run& r, Poly h);
  static void finish(Run& r);
  static List eliminate(List G);
  static void end_message(Run& r);
  static void basis_size(int info, List G);  // prinpolINFO
  static Poly replay(Pair c, List F, bool& done);
  static void check_replayed(Pair c, List F, Poly p);
  static void record(Poly h);
  static Poly compute(Pair c, List F);
  static const char* stop_text(Sugar_Stop s);
  static inline unsigned long replay_index = 0;
  static inline Messages pending = MSG_TOV_UNKNOWN;  // a code read ahead from the replay file
  static inline bool window_dropped = false;         // the window left pairs out in this run
  static inline bool init_done = false;
};

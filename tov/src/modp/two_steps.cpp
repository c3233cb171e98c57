// The two-step driver of the decomposition: a first split of the input,
// then each first-step component decomposed further, with the graph labels
// and component-file patterns numbered per component.  The further step
// goes through the decomposition in generic position.
#include <string>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/kernel/kept_blocks.h"
#include "src/modp/SUCRE__DMP__DRLDRL__GFC.h"
#include "src/modp/lextri.h"

namespace {

using X = DMP__DRLDRL__GFC_Ops;

// A copy of the spine of L, the polynomials shared.
List_DG spine(List_DG L) { return concat_List_DMP__DRLDRL__GFC(L, nullptr); }

// extra followed by the polynomials of T, on a new spine.
List_DG prefixed(List_DG extra, List_DG T) { return concat_List_DMP__DRLDRL__GFC(extra, T); }

List_List_DG append_components(List_List_DG a, List_List_DG b) {
  if (a == nullptr) return b;
  List_List_DG last = a;
  while (last->_rest != nullptr) last = last->_rest;
  last->_rest = b;
  return a;
}

// A text that stays valid as an option value, never given back.
char* kept_text(const std::string& s) {
  char* r = static_cast<char*>(Tov_malloc(s.size() + 1));
  if (r == nullptr) Fatal("No room for a name of %u bytes\n", static_cast<unsigned>(s.size() + 1));
  tov_keep_block(r);
  s.copy(r, s.size());
  r[s.size()] = '\0';
  return r;
}

// The pattern of the files of first-step component i: the text before
// the last "%", i, ".%d" and the text after that "%d".
std::string next_cut_pattern(const std::string& pattern, unsigned i) {
  const size_t at = pattern.rfind('%');
  if (at == std::string::npos || at + 1 >= pattern.size() || pattern[at + 1] != 'd')
    Fatal("Invalid cut file: %s", pattern.c_str());
  return pattern.substr(0, at) + std::to_string(i) + ".%d" + pattern.substr(at + 2);
}

// The first part of L for the first step: the polynomials free of the
// first k variables; none when k is negative.
List_DG first_part(List_DG L, List_DG& rest, int k) {
  if (k < 0) {
    rest = spine(L);
    return nullptr;
  }
  return X::retain_polys(spine(L), rest, k);
}

// A polynomial of L in the second block alone.
bool has_second_block_polynomial(List_DG L) {
  for (; L != nullptr; L = L->_rest)
    if (L->_first != nullptr && X::Ord::is_eliminated(X::deg(L->_first))) return true;
  return false;
}

template <class Decompose, class Further>
List_List_DG two_steps(List_DG L, int k, bool minimal, Decompose decompose, Further further) {
  const std::string label = graph_cmd != nullptr ? graph_cmd : "";
  const std::string pattern = want_cut != nullptr ? want_cut : "";
  List_DG rest = nullptr;
  List_DG G = first_part(L, rest, k);
  // No polynomial in the last variables: the first step has nothing to
  // split, and its one component, without equations, leaves the whole
  // system to the second step.
  const bool nothing_first = G == nullptr;
  // The basis is computed in place: on copies, as G shares the caller's
  // polynomials.
  if (!want_avoid_first_gbasis && !nothing_first) G = Quarn(copy_all_List_DMP__DRLDRL__GFC(G), 0);
  if (want_graph != nullptr) graph_display(G, rest, 0, nullptr);
  const bool whole = nothing_first || (!minimal && want_avoid_first_split);
  if (!whole && !has_second_block_polynomial(G))
    Warning(
        "the first step decomposes the polynomials in the last variables from a given triangular set in the "
        "second block, and they have none: -avoid-first-split goes without that step\n");
  List_List_DG comps = whole ? cons_List_List_DMP__DRLDRL__GFC(G, nullptr) : decompose(G);
  if (!minimal && want_decomp_immediate_save) return display_components(comps, rest, nullptr);
  unsigned i = 1;
  for (List_List_DG c = comps; c != nullptr; c = c->_rest, ++i) {
    if (want_graph != nullptr) {
      graph_cmd = kept_text(label);
      graph_display(c->_first, nullptr, static_cast<int>(i), nullptr);
      graph_cmd = kept_text(label + "/" + std::to_string(i));
    }
    if (want_cut != nullptr) {
      want_cut = kept_text(next_cut_pattern(pattern, i));
      global_index_cut = 1;
    }
    further(c->_first, rest);
  }
  return nullptr;
}

}  // namespace

List_DG Tov(List_DG L) { return GC_groebner__DRLDRL__GFC_d(L); }

List_DG Quarn(List_DG L, int blk) {
  want_block = blk == 0 ? -1 : blk;
  return Tov(L);
}

List_List_DG more_decomp(List_DG L) {
  // Without a polynomial in the last variable (a first-step component that
  // was in shape position already, or had no equation) there is no
  // triangular set to start from: the whole system goes into generic
  // position.
  List_DG G = starting_basis(L);
  if (!has_second_block_polynomial(G)) return decomp2_univ_prime(G, 0, 2);
  List_List_DG first = simple_decomp_minimal(G);
  List_List_DG r = nullptr;
  for (List_List_DG c = first; c != nullptr; c = c->_rest)
    r = append_components(r, decomp2_univ_prime(spine(c->_first), 0, 2));
  return r;
}

List_List_DG decomp_univ_prime(List_DG comp, List_DG extra) {
  // A first-step component with solutions in a whole curve of its own
  // variables (its equations alone need not fix them) has no points to put
  // in generic position: it goes to the second step whole.
  List_List_DG r = extra != nullptr && !finitely_many_solutions(comp) ? cons_List_List_DMP__DRLDRL__GFC(comp, nullptr)
                                                                      : decomp2_univ_prime(comp, 0, -1);
  if (extra != nullptr) {
    List_List_DG further = nullptr;
    for (List_List_DG c = r; c != nullptr; c = c->_rest)
      further = append_components(further, more_decomp(prefixed(extra, c->_first)));
    r = further;
  }
  if (want_cut != nullptr) return display_components(r, nullptr, "PRIME");
  return r;
}

List_List_DG decomp_univ_prime_minimal(List_DG comp, List_DG extra) {
  List_List_DG r = extra != nullptr ? more_decomp_minimal(prefixed(extra, comp)) : nullptr;
  if (want_cut != nullptr) return display_components(r, nullptr, "TRIANG");
  return r;
}

List_List_DG decomp_2steps(List_DG L, int k) {
  return two_steps(
      L, k, false, [](List_DG G) { return simple_decomp(G, 0); },
      [](List_DG comp, List_DG rest) { decomp_univ_prime(comp, rest); });
}

List_List_DG decomp_2steps_minimal(List_DG L, int k) {
  return two_steps(
      L, k, true, [](List_DG G) { return simple_decomp_minimal(G); },
      [](List_DG comp, List_DG rest) { decomp_univ_prime_minimal(comp, rest); });
}

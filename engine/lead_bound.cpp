// The bound on the new leading monomials of a step (lead_bound.h).
#include "lead_bound.h"

#include <algorithm>
#include <vector>

#include "symbolic.h"

namespace quarn {
inline namespace QUARN_NS {

bool lead_bound_applied = true;
UI32 lead_bound_violations = 0;

namespace {

// The integer build's first pass records which rows vanish, for the passes
// after it to skip: it reduces them all.
constexpr bool kApplies = !QUARN_INTEGER_BUILD;
// The bound is given up when the standard monomials of one degree are more
// than the columns of the last step (making those of the next degree would
// cost about as much as a step, and they are that many only far from a
// zero-dimensional regular sequence), or beyond a fixed number.
constexpr UI32 kMostStandard = 200000;
inline UI32 most_standard(UI32 columns) { return std::min<UI64>(kMostStandard, (UI64)columns + 1000); }

// A set of monomials of one degree, as packed exponent words.
class MonomialSet {
 public:
  void reset(UI32 words) {
    w_ = words;
    flat_.clear();
    index_.assign(64, 0);
  }
  UI32 size() const { return (UI32)(flat_.size() / w_); }
  const UI32* at(UI32 i) const { return flat_.data() + (std::size_t)i * w_; }
  bool contains(const UI32* m) const { return index_[find(m)] != 0; }
  void insert(const UI32* m) {
    std::size_t s = find(m);
    if (index_[s]) return;
    flat_.insert(flat_.end(), m, m + w_);
    index_[s] = size();
    if (2 * size() > index_.size()) rehash();
  }

 private:
  std::size_t find(const UI32* m) const {
    UI64 h = 0;
    for (UI32 k = 0; k < w_; k++) h = (h ^ m[k]) * 0x9E3779B97F4A7C15ull;
    std::size_t mask = index_.size() - 1;
    for (std::size_t s = (h >> 20) & mask;; s = (s + 1) & mask) {
      UI32 i = index_[s];
      if (!i) return s;
      const UI32* e = at(i - 1);
      bool same = true;
      for (UI32 k = 0; k < w_ && same; k++) same = e[k] == m[k];
      if (same) return s;
    }
  }
  void rehash() {
    index_.assign(2 * index_.size(), 0);
    for (UI32 i = 0; i < size(); i++) index_[find(at(i))] = i + 1;
  }
  UI32 w_ = 1;
  std::vector<UI32> flat_;
  std::vector<UI32> index_;
};

inline void add_var(UI32* m, UI32 j) { m[j / kSlotsPerWord] += 1u << ((j % kSlotsPerWord) * kSlotBits); }
inline void sub_var(UI32* m, UI32 j) { m[j / kSlotsPerWord] -= 1u << ((j % kSlotsPerWord) * kSlotBits); }

struct State {
  bool active = false;
  std::vector<UI32> degrees;  // of the inputs
  UI32 vars = 0;              // the homogenising variable included
  UI32 words = 0;
  UI32 known = 0;             // the degree of `standard`
  MonomialSet standard;       // standard monomials of degree `known`
  UI32 last_degree = 0;       // of the last step, 0 before the first
  UI32 last_columns = 0;      // of the last step
  UI32 pending = kNoLeadBound;
};

State S;

void give_up() {
  S.active = false;
  S.standard.reset(1);
  S.pending = kNoLeadBound;
}

// The standard monomials of degree known + 1 from those of degree known: a
// monomial is standard when every monomial it is one variable above is
// (leading monomials of its own degree aside).  Each is made once, from the
// one below it without its last variable.  False when they are more than
// kMostStandard.
bool next_degree() {
  MonomialSet next;
  next.reset(S.words);
  std::vector<UI32> m(S.words), q(S.words);
  for (UI32 i = 0; i < S.standard.size(); i++) {
    const UI32* s = S.standard.at(i);
    UI32 top = 0;
    for (UI32 v = 0; v < S.vars; v++)
      if (extraire_Expos(s, v)) top = v;
    for (UI32 j = top; j < S.vars; j++) {
      std::copy(s, s + S.words, m.begin());
      add_var(m.data(), j);
      bool standard = true;
      for (UI32 v = 0; v <= top && standard; v++) {
        if (v == j || !extraire_Expos(s, v)) continue;
        q = m;
        sub_var(q.data(), v);
        standard = S.standard.contains(q.data());
      }
      if (standard) next.insert(m.data());
      if (next.size() > kMostStandard) return false;
    }
  }
  S.standard = std::move(next);
  S.known++;
  return true;
}

// Drops the leading monomials of R of the known degree.
void drop_leads(Dpol* R, UI32 nR) {
  MonomialSet kept;
  kept.reset(S.words);
  MonomialSet leads;
  leads.reset(S.words);
  for (UI32 i = 0; i < nR; i++)
    if (TotalDegree(lm(R[i])) == S.known) leads.insert(lm(R[i]));
  if (!leads.size()) return;
  for (UI32 i = 0; i < S.standard.size(); i++)
    if (!leads.contains(S.standard.at(i))) kept.insert(S.standard.at(i));
  S.standard = std::move(kept);
}

// The standard monomials of degree d, counted; false when given up.
bool standard_count(Dpol* R, UI32 nR, UI32 d, UI32 most, UI64* count) {
  drop_leads(R, nR);
  while (S.known < d) {
    if (S.standard.size() > most || !next_degree()) return false;
    drop_leads(R, nR);
  }
  *count = S.standard.size();
  return true;
}


}  // namespace

bool complete_intersection_hilbert(const UI32* degrees, UI32 r, UI32 n, UI32 D, UI64* H) {
  // prod (1 - t^d_i), truncated at degree D, then n partial sums.
  // Every update at most doubles the largest magnitude, which is kept
  // below 2^100.
  std::vector<__int128> c(D + 1, 0);
  c[0] = 1;
  const __int128 big = (__int128)1 << 100;
  auto fits = [&](__int128 x) { return x <= big && x >= -big; };
  for (UI32 i = 0; i < r; i++)
    for (UI32 e = D + 1; e-- > degrees[i];) {
      c[e] -= c[e - degrees[i]];
      if (!fits(c[e])) return false;
    }
  for (UI32 k = 0; k < n; k++)
    for (UI32 e = 1; e <= D; e++) {
      c[e] += c[e - 1];
      if (!fits(c[e])) return false;
    }
  for (UI32 e = 0; e <= D; e++) {
    if (c[e] < 0 || c[e] > (__int128)~UI64(0)) return false;
    H[e] = (UI64)c[e];
  }
  return true;
}

void lead_bound_begin(Dpol* F, UI32 n) {
  give_up();
  if (!kApplies || n == 0 || n > nb_of_variables) return;
  S.degrees.clear();
  for (UI32 i = 0; i < n; i++) {
    UI32 d = TotalDegree(lm(F[i]));
    for (UI32 t = 1; t < F[i]->nb_terms; t++)
      if (TotalDegree(F[i]->monos[t] + 1) != d) return;
    S.degrees.push_back(d);
  }
  S.vars = nb_of_variables;
  S.words = nb_of_blocks_of_variables;
  S.standard.reset(S.words);
  std::vector<UI32> one(S.words, 0);
  S.standard.insert(one.data());
  S.known = 0;
  S.last_degree = 0;
  S.last_columns = 0;
  S.active = true;
}

UI32 lead_bound_for_step(Dpol* R, UI32 nR, Dpol p, const UI32* c) {
  if (!S.active) return kNoLeadBound;
  UI32 d = TotalDegree(lm(p)) + TotalDegree(c);
  if (use_strong_order || want_automatique || d <= S.last_degree) {
    give_up();
    return kNoLeadBound;
  }
  UI64 s;
  std::vector<UI64> H(d + 1);
  if (!standard_count(R, nR, d, most_standard(S.last_columns), &s) ||
      !complete_intersection_hilbert(S.degrees.data(), (UI32)S.degrees.size(), S.vars, d, H.data()) || s < H[d]) {
    give_up();
    return kNoLeadBound;
  }
  S.last_degree = d;
  S.pending = (UI32)(s - H[d]);
  return lead_bound_applied ? S.pending : kNoLeadBound;
}

bool lead_bound_columns_agree(const HashTable* T, UI32 N) {
  if (!S.active || S.pending == kNoLeadBound) return true;
  S.last_columns = N;
  for (UI32 i = 0; i < N; i++)
    if (TotalDegree(T->s[T->slot_of_code[i]].mono) != S.last_degree) {
      give_up();
      return false;
    }
  return true;
}

void lead_bound_step_done(UI32 found) {
  if (!S.active || S.pending == kNoLeadBound) return;
  if (found > S.pending) lead_bound_violations++;
  if (found != S.pending)
    give_up();
  else
    S.pending = kNoLeadBound;
}

}  // namespace QUARN_NS
}  // namespace quarn

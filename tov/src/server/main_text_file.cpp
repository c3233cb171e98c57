// The text-file mode of the integer build (BigDexp, VGF): the shared
// actions of main_text_impl.h, with this build's readers and last-basis
// slot; the change of ordering is in main_text_actions.cpp.
#include "admin/options.h"
#include "src/algorithms/NBODY__DMP__BigDexp__VGF.h"
#include "src/algorithms/SUCRE__DMP__BigDexp__VGF.h"
#include "src/server/command_loop.h"
#include "src/server/main.h"
#include "src/server/main_text_impl.h"
#include "src/server/reader.h"
#include "src/server/writers.h"

namespace {

// Supplies the types and static functions through which Text_Mode reaches this build's code, so
// the shared template names no concrete polynomial type. Calls are bound at compile time and no
// object of this struct is created here.
struct BigDexp_VGF_Text {
  using Ops = DMP__BigDexp__VGF_Ops;
  using N = NORMAL__DMP__BigDexp__VGF_Ops;
  using S = SUCRE__DMP__BigDexp__VGF_Ops;
  using W = BigDexp_VGF_Writing;
  using Nb = NBODY__DMP__BigDexp__VGF_Ops;
  using List = List_DMP__BigDexp__VGF;
  static constexpr const char* order_label = "BigDexp";
  static VGF one() { return cVGF(1); }
  // The leading :: is needed: inside the struct the bare name would find this member, which would
  // then call itself without end.
  static int init_file_parse(String_or_File& sof) { return ::init_file_parse(sof); }
  static List parse(String_or_File& sof) { return parse_List_DMP__BigDexp__VGF(sof); }
  static List import(const char* s) { return import_List_DMP__BigDexp__VGF(s); }
  static List groebner(List l) { return groebner_basis(l); }
  static void keep_basis(List l) { replace_list(memo_last_Groebner, l); }
  // Hands the last basis over to the caller and clears the slot, so that a later keep_basis does
  // not find the list there as the old one. The result is null when no basis is stored.
  static List take_replayed_basis() {
    List l = memo_last_Groebner;
    memo_last_Groebner = nullptr;
    return l;
  }
  // A negative value is what the change of ordering in main.cpp takes as not zero-dimensional, so
  // a dimension left by an earlier computation is not reused.
  static void forget_dimension() { dim_of_basis = -1; }
  static void stats_coef(List l) { display_stats_coef(l); }
  static void ntl_header() { afficher_NTL_VGF(); }
  static bool other_action(char type, List l, String_or_File& sof) { return text_file_action_other(type, l, sof); }
};

}  // namespace

// An ordinary function around the template, so other files can run an action without including
// main_text_impl.h.
void text_file_action(char type, List_DMP__BigDexp__VGF l, String_or_File& sof, float t) {
  Text_Mode<BigDexp_VGF_Text>::action(type, l, sof, t);
}

void text_file_mode() { Text_Mode<BigDexp_VGF_Text>::run(); }

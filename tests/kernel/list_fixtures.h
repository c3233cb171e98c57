// Small element types with their list instances, for the list tests.
#pragma once

#include "admin/bus.h"
#include "admin/printers.h"
#include "src/kernel/list.h"

// Lists of ints: each element prints, hashes and writes itself.
struct Int_List_Traits {
  using Elem = int;
  static constexpr const char* name = "List_int";
  static Elem copy(Elem v) { return v; }
  static void kill_all(Elem) {}
  static int size(Elem v) { return v; }
  static UI32 hash(Elem v, UI32 h) { return h + static_cast<UI32>(v); }
  static void out(BUS& bus, Elem v) { bus << v; }
  // The flag writes the value negated, so that its passing shows.
  static void out_protocol(BUS& bus, Elem v, Boolean flag) { bus << (flag ? -v : v); }
};
TOV_LIST_FUNCTIONS(List_int, Int_List_Traits)

struct List_List_int_Traits : List_of_Lists_Traits<Int_List_Traits> {
  static constexpr const char* name = "List_List_int";
};
TOV_LIST_FUNCTIONS(List_List_int, List_List_int_Traits)

// A stand-in for a polynomial with a header cell: a chain of values.
struct Stub {
  int v;
  Stub* _rest;
};
inline Basic_Print operator<<(Basic_Print pr, Stub* s) { return pr << s->v; }
inline Lisp_Print operator<<(Lisp_Print pr, Stub* s) { return pr << s->v; }

struct Stub_List_Traits {
  using Elem = Stub*;
  static constexpr const char* name = "List_Stub";
  static Elem copy(Elem s) { return s; }
  static void kill_all(Elem) {}
  static int size(Elem) { return 1; }
  static UI32 hash(Elem s, UI32 h) { return h + static_cast<UI32>(s->v); }
  static void out(BUS&, Elem) {}
  static void out_protocol(BUS&, Elem, Boolean) {}
};
TOV_LIST_FUNCTIONS(List_Stub, Stub_List_Traits)

/*
 * Writes one call of the engine entry as C source text, piece by piece through record. The text
 * opens a block, fills a local descriptor, makes the call, prints the results if asked and closes
 * the block, so the record calls must keep their order. The computation kind goes out as its
 * symbolic name, found by compute_kind_name.
 */
#include "groebner_call.h"

#include "messages.h"

namespace quarn {
inline namespace QUARN_NS {

const char* compute_kind_name(I32 kind) {
  static const char* names[] = {"QUARN_COMPUTE_GBASIS",
                                "QUARN_COMPUTE_RRFORM",
                                "QUARN_COMPUTE_RRFORM_SQFR",
                                "QUARN_COMPUTE_MINPOLY",
                                "QUARN_COMPUTE_MINPOLY_SQFR",
                                "QUARN_COMPUTE_GBASIS_NF",
                                "QUARN_COMPUTE_GBASIS_NF_RECOMPUTE",
                                "QUARN_COMPUTE_RADICAL_STRATEG1",
                                "QUARN_COMPUTE_RADICAL_STRATEG2",
                                "QUARN_COMPUTE_NOP"};
  // Kinds count from 1 and the table from 0: kind 6 reads names[5], while 0 and 11 give the
  // fallback.
  return kind >= 1 && kind <= 10 ? names[kind - 1] : "QUARN_???";
}

void record_groebner_call(QUARN_Comp_Desc D, unsigned n, int strong, unsigned e, int restrict_) {
  record("  {\n    int nb;\tstruct sQUARN_Comp_Desc Env;\n    QUARN_Comp_Desc env=&Env;\n    env->_compute=%s;\n"
         "    env->_nb=%d;\n    env->_force_elim=%d;\n    nb=QUARN(groebner)(base,%u,resultat,%d,%d,&t0,bk0,pas0,%d,env);\n",
         compute_kind_name(D->_compute), D->_nb, D->_force_elim, n, strong, e, restrict_);
  // The doubled backslashes leave \n escapes in the written source. Its loop puts a comma after
  // each result but the last, so nb = 3 prints two commas.
  record("    if (want_display)\n      {\n\tint i;\n\tfprintf(stderr,\"[\\n\");\n\tfor(i=0;i<nb;i++)\n\t  {\n\t    "
         "%s(resultat[i]);\n\t    if (i<(nb-1))\n\t      fprintf(stderr,\",\");\n\t  }\n\tfprintf(stderr,"
         "\"]\\n\");\n      }\n",
         kRecordDisplayName);
  record("  }\n  global_nb=0;\n");
  record("flush");
}

}  // namespace QUARN_NS
}  // namespace quarn

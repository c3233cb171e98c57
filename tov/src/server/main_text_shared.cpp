// What the text-file modes of both builds share beside their templates:
// the type the options choose and the refusal of a directory as input.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "admin/options.h"
#include "admin/report.h"
#include "src/server/main_text_impl.h"

// Maps the option flags to the one-letter action that Text_Mode::run dispatches on, and guards the
// paths it reads and writes. The flags count only while the type is still 'b', so another data
// keyword in the file wins over them.
char text_type_of_options() {
  const std::pair<bool, char> choices[] = {
      {want_immediate_display, 'd'}, {want_log_display, 'L'},    {want_hilbert_include, 'H'},
      {want_by_product, 'M'},        {want_robot_display, 'Z'},  {want_uspensky, 'R'},
      {want_unrr, 'U'},              {want_multZ, 'V'},          {want_nbody, 'W'},
      {want_prepare_generic != nullptr, 'G'}, {want_prepare_shape, 'G'}, {want_prepare_useless, 'P'},
      {want_map_normalForm, 'M'},    {want_decomp_step1, 'l'},   {want_compute_change, 'c'},
      {want_intersect, 'I'},         {want_map_fglm, 'f'},       {want_decomposition, 'D'},
      {want_squarefreeform, 'S'},    {want_map_compact || want_map_canonic || want_map_orbit, 'C'},
  };
  // The first set flag wins, so table order is precedence: want_by_product with want_nbody gives
  // 'M', not 'W'.
  for (const auto& [on, type] : choices)
    if (on) return type;
  return 'b';
}

void refuse_directory(const char* name) {
  struct stat st;
  // A failed stat passes, leaving a missing file to the code that opens it.
  if (stat(name, &st) == 0 && S_ISDIR(st.st_mode)) Fatal("%s is a directory, not an input file\n", name);
}


// The texts the help options write through the pager.
#pragma once

// The general help of each build, in sections (the list ends with null).
extern const char* const general_help_text[];       // the integer build
extern const char* const modp_general_help_text[];  // the prime-field build
// The help of the text input format of each build, in sections.
extern const char* const protocol_help_text[];       // the integer build
extern const char* const modp_protocol_help_text[];  // the prime-field build
extern const char* const output_help_text;

// The texts the help options write through the pager.
#pragma once

extern const char* const general_help_text;
extern const char* const protocol_help_text;
extern const char* const output_help_text;

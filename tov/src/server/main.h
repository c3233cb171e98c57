// The main program of the stand-alone server and its modes.
#pragma once

#include "src/kernel/DMP__BigDexp__VGF.h"

#include "src/server/loop_io.h"

class String_or_File;

extern const char* progname;

// The entry of the stand-alone server: never returns.
[[noreturn]] void Tov_main(int argc, char** argv);

// The modes.
void text_file_mode();
void command_file_mode();
void replay_mode();
void example_system_mode(int n);
void socket_client_mode(const char* host, int port);
void test_VGF();

// The actions of the text-file mode on the list l read from sof, chosen
// by the type code.
void text_file_action(char type, List_DMP__BigDexp__VGF l, String_or_File& sof, float t);
// The types that need this build's own algorithms (change of ordering,
// the decomposition types); false for any other.
bool text_file_action_other(char type, List_DMP__BigDexp__VGF l, String_or_File& sof);


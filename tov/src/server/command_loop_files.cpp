// File and text-source commands of the command loop in this build: the
// instance of the generic family, and the text form of the lex basis,
// which only this build has.
#include "admin/options.h"
#include "src/server/command_loop.h"
#include "src/server/command_loop_files_impl.h"

const Loop_Entry* const file_commands = loop_family::file_family<Int_Loop>;

namespace {

void cmd_save_txt_lex(BUS& bus) {
  save_text(read_symbol(bus), "Affichage fortran dans fichier %s de la derniere base lex (FGLM)\n",
            memo_lex_Groebner);
}

}  // namespace

const Loop_Entry lex_file_commands[] = {
    {MSG_TOV_RMT_SAVE_TXT_LEX, cmd_save_txt_lex},
    {MSG_TOV_UNKNOWN, nullptr},
};

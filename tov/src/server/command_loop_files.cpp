// File and text-source commands of the command loop: the text source the
// remote commands read from, nested command files, bases loaded from and
// saved to files.  Every name a peer sends is resolved under the file
// directory setting first; a name that leads out of it is refused.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "admin/files.h"
#include "admin/options.h"
#include "admin/report.h"
#include "src/server/command_loop.h"
#include "src/server/reader.h"
#include "src/server/server_state.h"

namespace {

int load_depth = 0;

// A new text source in file_to_parse; the one before is closed.
void replace_source(String_or_File&& source) {
  file_to_parse.close();
  file_to_parse = std::move(source);
}

void cmd_open_file(BUS& bus) {
  const std::string name = read_symbol(bus);
  remote_trace("Le fichier texte suivant est prepare pour la lecture (lecture des variables)\n");
  const std::string path = checked_path(name, false);
  if (path.empty()) return;
  replace_source(String_or_File(ouvrir(path.c_str(), "r")));
  Output("Open %s as a parse file\n", name.c_str());
  init_file_parse(file_to_parse);
}

void cmd_open_file_string(BUS& bus) {
  const std::string text = read_symbol(bus);
  if (want_verbose_remote) Output("Ouverture d'une string en lecture de longueur(%u)\n", unsigned(text.size()));
  replace_source(String_or_File(text.c_str()));
  init_file_parse(file_to_parse);
}

void cmd_reopen_file_string(BUS& bus) {
  const std::string text = read_symbol(bus);
  if (want_verbose_remote) Output("Reouverture d'une string en lecture de longueur(%u)\n", unsigned(text.size()));
  replace_source(String_or_File(text.c_str()));
}

void cmd_close_file(BUS&) {
  remote_trace("Fermeture du fichier de lecture\n");
  file_to_parse.close();
}

void cmd_read_poly(BUS&) {
  remote_trace("Lit dans le fichier texte un polynome\n");
  kill_all_DMP__BigDexp__VGF(last_pol);
  last_pol = nullptr;
  last_pol = parse_DMP__BigDexp__VGF(file_to_parse);
}

void cmd_read_list(BUS&) {
  remote_trace("Lit dans le fichier texte une liste de  polynomes\n");
  replace_list(last_lpol, nullptr);
  last_lpol = parse_List_DMP__BigDexp__VGF(file_to_parse);
  if (want_verbose_remote) Output("%d polynomes dans la liste\n", size_List_DMP__BigDexp__VGF(last_lpol));
}

void cmd_load(BUS& bus) {
  const std::string name = read_symbol(bus);
  remote_trace("parse le fichier: ");
  if (load_depth >= MAX_LOAD_DEPTH) {
    Erreur("Load %s refused: command files nest %d deep at most\n", name.c_str(), MAX_LOAD_DEPTH);
    return;
  }
  const std::string path = checked_path(name, false);
  if (path.empty()) return;
  RBUS file(path.c_str());
  if (!file.valid) return;
  Output("Load %s file\n", name.c_str());
  ++load_depth;
  try {
    run_command_loop(file);
  } catch (...) {
    --load_depth;
    file.kill();
    throw;
  }
  --load_depth;
  file.kill();
}

void cmd_load_gbasis(BUS& bus) {
  const std::string name = read_symbol(bus);
  const std::string path = checked_path(name, false);
  if (path.empty()) return;
  RBUS file(path.c_str());
  if (!file.valid) return;
  Output("Load gbasis from %s file\n", name.c_str());
  List_DMP__BigDexp__VGF l = read_word_and_list(file);
  file.kill();
  Output("%u polynomes in memory\n", static_cast<unsigned>(size_List_DMP__BigDexp__VGF(l)));
  accept_as_basis(l);
  Output("Dim of basis = %d\n", dim_of_basis);
}

void save_protocol(const std::string& name, Boolean homog) {
  const std::string path = checked_path(name, true);
  if (path.empty()) return;
  WBUS file(path.c_str());
  if (!file.valid) return;
  out_protocol_List_DMP__BigDexp__VGF(file, memo_last_Groebner, homog);
  file.kill();
}

void cmd_save(BUS& bus) {
  const std::string name = read_symbol(bus);
  remote_trace("Sauver la dernier base de Groebner dans un fichier binaire\n");
  save_protocol(name, FALSE);
}

void cmd_save_homog(BUS& bus) {
  const std::string name = read_symbol(bus);
  if (want_verbose_remote) Output("Sauver dans fichier binaire %s la base de Groebner (mode homog)\n", name.c_str());
  save_protocol(name, TRUE);
}

void cmd_save_txt_reduc(BUS& bus) {
  save_text(read_symbol(bus), "Affichage fortran dans fichier %s de Liste Reduction\n", memo_list_reduc);
}
void cmd_save_txt_gbasis(BUS& bus) {
  save_text(read_symbol(bus), "Affichage fortran dans fichier %s de la derniere base de Groebner\n",
            memo_last_Groebner);
}
void cmd_save_txt_lex(BUS& bus) {
  save_text(read_symbol(bus), "Affichage fortran dans fichier %s de la derniere base lex (FGLM)\n",
            memo_lex_Groebner);
}

}  // namespace

const Loop_Entry file_commands[] = {
    {MSG_TOV_RMT_OPEN_FILE, cmd_open_file},
    {MSG_TOV_RMT_OPEN_FILE_STRING, cmd_open_file_string},
    {MSG_TOV_RMT_REOPEN_FILE_STRING, cmd_reopen_file_string},
    {MSG_TOV_RMT_CLOSE_FILE, cmd_close_file},
    {MSG_TOV_RMT_READ_POLY_FROM_FILE, cmd_read_poly},
    {MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE, cmd_read_list},
    {MSG_TOV_RMT_LOAD, cmd_load},
    {MSG_TOV_RMT_LOAD_GBASIS, cmd_load_gbasis},
    {MSG_TOV_RMT_SAVE, cmd_save},
    {MSG_TOV_RMT_SAVE_HOMOG, cmd_save_homog},
    {MSG_TOV_RMT_SAVE_TXT_REDUC, cmd_save_txt_reduc},
    {MSG_TOV_RMT_SAVE_TXT_GBASIS, cmd_save_txt_gbasis},
    {MSG_TOV_RMT_SAVE_TXT_LEX, cmd_save_txt_lex},
    {MSG_TOV_UNKNOWN, nullptr},
};

// The file and text-source commands of the command loop, generic over the
// loop instance: the text source the remote commands read from, nested
// command files, bases loaded from and saved to files.  Every name a peer
// sends is resolved under the file directory setting (loop_paths.h); a
// name that leads out of it, or that names no regular file, is refused with
// an error line and the loop goes on.  Saves are result files
// (admin/written_files.h).
#pragma once

#include <unistd.h>

#include <string>
#include <utility>

#include "admin/files.h"
#include "platform/child_pipe.h"
#include "src/server/command_loop_control.h"
#include "src/server/command_loop_impl.h"

namespace loop_family {

// A new text source; the one before is closed.
template <class T>
void replace_source(String_or_File&& source) {
  // Closed first, because the assignment below overwrites the only handle to the old source.
  T::source.close();
  T::source = std::move(source);
}

// A stream on the file a peer names under the file directory; a
// compressed one is read through gzip.  Null after an error line.
inline FILE* open_text_file(const std::string& name) {
  const int fd = open_master_file(name);
  if (fd < 0) return nullptr;
  FILE* f = nullptr;
  if (is_gzip(name.c_str())) {
    const char* argv[] = {"gzip", "-cd", nullptr};
    f = open_child_pipe(argv, 'r', fd);
    close(fd);
  } else {
    f = fdopen(fd, "r");
    if (f == nullptr) close(fd);
  }
  if (f == nullptr) Erreur("Cannot read %s\n", name.c_str());
  return f;
}

template <class T>
void cmd_open_file(BUS& bus) {
  const std::string name = read_symbol(bus);
  remote_trace("Le fichier texte suivant est prepare pour la lecture (lecture des variables)\n");
  FILE* f = open_text_file(name);
  if (f == nullptr) return;
  replace_source<T>(String_or_File(f));
  Output("Open %s as a parse file\n", name.c_str());
  Loop_Text text;
  T::init_file_parse(T::source);
}

template <class T>
void cmd_open_file_string(BUS& bus) {
  const std::string text = read_symbol(bus);
  if (want_verbose_remote) Output("Ouverture d'une string en lecture de longueur(%u)\n", unsigned(text.size()));
  replace_source<T>(String_or_File(text.c_str()));
  Loop_Text from_loop;
  T::init_file_parse(T::source);
}

template <class T>
void cmd_reopen_file_string(BUS& bus) {
  const std::string text = read_symbol(bus);
  if (want_verbose_remote) Output("Reouverture d'une string en lecture de longueur(%u)\n", unsigned(text.size()));
  // Unlike the open command, this does not run init_file_parse, so the new text is read with the
  // variables set up earlier.
  replace_source<T>(String_or_File(text.c_str()));
}

template <class T>
void cmd_close_file(BUS&) {
  remote_trace("Fermeture du fichier de lecture\n");
  T::source.close();
}

template <class T>
void cmd_read_poly(BUS&) {
  remote_trace("Lit dans le fichier texte un polynome\n");
  T::Ops::kill_all(T::last_pol);
  T::last_pol = nullptr;
  Loop_Text text;
  T::last_pol = T::parse(T::source);
}

template <class T>
void cmd_read_list(BUS&) {
  remote_trace("Lit dans le fichier texte une liste de  polynomes\n");
  replace_list<T>(T::last_lpol, nullptr);
  {
    Loop_Text text;
    T::last_lpol = T::parse_List(T::source);
  }
  if (want_verbose_remote) Output("%d polynomes dans la liste\n", T::Ops::Lists::Pool::size(T::last_lpol));
}

// The command file runs on this build's loop (BUS::parse).
template <class T>
void cmd_load(BUS& bus) {
  const std::string name = read_symbol(bus);
  remote_trace("parse le fichier: ");
  const int fd = open_master_file(name);
  if (fd < 0) return;
  RBUS file(RBUS::Opened{fd});
  Output("Load %s file\n", name.c_str());
  struct Close {
    BUS& b;
    ~Close() { b.kill(); }
  } close_it{file};
  run_nested_command_file(file, "Load " + name);
}

template <class T>
void cmd_load_gbasis(BUS& bus) {
  const std::string name = read_symbol(bus);
  const int fd = open_master_file(name);
  if (fd < 0) return;
  RBUS file(RBUS::Opened{fd});
  Output("Load gbasis from %s file\n", name.c_str());
  typename T::List l = read_word_and_list<T>(file);
  file.kill();
  Output("%u polynomes in memory\n", static_cast<unsigned>(T::Ops::Lists::Pool::size(l)));
  accept_as_basis<T>(l);
  Output("Dim of basis = %d\n", T::dim);
}

template <class T>
void save_protocol(const std::string& name, Boolean homog) {
  WBUS file(master_place(name));
  if (!file.valid) return;
  T::Ops::Lists::out_protocol(file, T::basis, homog);
  file.kill();
}

template <class T>
void cmd_save(BUS& bus) {
  const std::string name = read_symbol(bus);
  remote_trace("Sauver la dernier base de Groebner dans un fichier binaire\n");
  save_protocol<T>(name, FALSE);
}

template <class T>
void cmd_save_homog(BUS& bus) {
  const std::string name = read_symbol(bus);
  if (want_verbose_remote) Output("Sauver dans fichier binaire %s la base de Groebner (mode homog)\n", name.c_str());
  save_protocol<T>(name, TRUE);
}

template <class T>
void cmd_save_txt_reduc(BUS& bus) {
  // The list written is T::collected, the nonzero normal forms gathered so far, and not T::reduc.
  save_text(read_symbol(bus), "Affichage fortran dans fichier %s de Liste Reduction\n", T::collected);
}

template <class T>
void cmd_save_txt_gbasis(BUS& bus) {
  save_text(read_symbol(bus), "Affichage fortran dans fichier %s de la derniere base de Groebner\n", T::basis);
}

// The table is instantiated per loop instance, and its null entry has to stay last because it
// marks the end.
template <class T>
inline constexpr Loop_Entry file_family[] = {
    {MSG_TOV_RMT_OPEN_FILE, cmd_open_file<T>},
    {MSG_TOV_RMT_OPEN_FILE_STRING, cmd_open_file_string<T>},
    {MSG_TOV_RMT_REOPEN_FILE_STRING, cmd_reopen_file_string<T>},
    {MSG_TOV_RMT_CLOSE_FILE, cmd_close_file<T>},
    {MSG_TOV_RMT_READ_POLY_FROM_FILE, cmd_read_poly<T>},
    {MSG_TOV_RMT_READ_LIST_POLY_FROM_FILE, cmd_read_list<T>},
    {MSG_TOV_RMT_LOAD, cmd_load<T>},
    {MSG_TOV_RMT_LOAD_GBASIS, cmd_load_gbasis<T>},
    {MSG_TOV_RMT_SAVE, cmd_save<T>},
    {MSG_TOV_RMT_SAVE_HOMOG, cmd_save_homog<T>},
    {MSG_TOV_RMT_SAVE_TXT_REDUC, cmd_save_txt_reduc<T>},
    {MSG_TOV_RMT_SAVE_TXT_GBASIS, cmd_save_txt_gbasis<T>},
    {MSG_TOV_UNKNOWN, nullptr},
};

}  // namespace loop_family

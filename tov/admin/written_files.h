// How the server library writes files.
//
// Every file is written as a new file made next to its name, which then
// takes the name by a rename.  So a link at the name is replaced, never
// followed; the other names of a file that is replaced (hard links) keep
// the old content; and a file that is replaced keeps its permission bits
// (when it is the process's own).  A name that is a directory, or some
// other thing than a file or a link (a FIFO, a device), is refused.
//
// Result files take their name when they are complete, that is when they
// are closed here; until then the new file has a name of its own, and it is
// removed when the run ends first.  Streams that the whole run writes (the
// log and error streams of the command line) take their name at once, so
// that they can be followed while the run goes on; a device or a FIFO named
// for a stream is opened as it is, and so is a link that the system would
// trust (the user's own, or that of its directory's owner: /dev/stdout).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// An open directory and a name in it.  The place owns the descriptor.
class File_Place {
 public:
  File_Place() = default;
  File_Place(int dir, std::string base) : dir_(dir), base_(std::move(base)) {}
  File_Place(File_Place&& other) noexcept;
  File_Place& operator=(File_Place&& other) noexcept;
  File_Place(const File_Place&) = delete;
  File_Place& operator=(const File_Place&) = delete;
  ~File_Place();

  bool valid() const { return dir_ >= 0; }
  int dir() const { return dir_; }
  const std::string& base() const { return base_; }
  // Hands the descriptor over.
  int release();

 private:
  int dir_ = -1;
  std::string base_;
};

// The place of a path that the user names: its directory as named.  An
// invalid place (with an error line) when the directory cannot be opened or
// the last component is empty, "." or "..".
File_Place place_of_path(const char* path);

enum class Taking_Name { when_closed, at_once };

// The new file of a place, for writing: its descriptor, or -1 with an error
// line.  `mode` is the permission bits of a name that is new (the umask
// applies).
int create_written_file(File_Place place, mode_t mode, Taking_Name when);
// The same as a stdio stream, with the permission bits of fopen.
FILE* open_written_stream(File_Place place, Taking_Name when);
// A file that takes its name at once and starts with the content of the
// file the name held (when it held a file, not through a link); a link or
// a device at the name is not written through.
FILE* open_appended_stream(File_Place place);

// Closes a descriptor or a stream; when it is a result file made above, the
// file then takes its name (false, with an error line and the new file
// removed, when it cannot, or when `complete` says its writer failed).  Any
// other stream is closed as close_stream does.
bool close_written(int fd, bool complete = true);
bool close_written(FILE* stream);

// Removes the new files that have not taken their name yet.  Also run when
// the process exits; safe inside a signal handler.
void remove_pending_files();

/*
 * Starts programs joined to this process by a pipe wrapped in a stdio stream, and closes such
 * streams. Opening records the stream with its process id in a list kept for the whole process;
 * closing looks the stream up there to find which child to wait for, and treats an unlisted stream
 * as an ordinary one. The gzip helpers build an argument vector and go through the same opening
 * function. A piped stream therefore has to end in close_stream: a bare fclose would leave the
 * child unreaped and its entry in the list.
 */
#include "platform/child_pipe.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

extern char** environ;

namespace {

std::vector<std::pair<FILE*, pid_t>>& children() {
  static std::vector<std::pair<FILE*, pid_t>> list;
  return list;
}

}  // namespace

FILE* open_child_pipe(const char* const argv[], char mode, int other_fd) {
  if (argv == nullptr || argv[0] == nullptr || (mode != 'r' && mode != 'w')) {
    errno = EINVAL;
    return nullptr;
  }
  int ends[2];
  // Close-on-exec on both ends leaves the child with just the dup2 copies, which lose the flag.
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  // The child's end of the pipe and the descriptor it gets for the other
  // standard stream; the parent keeps the other end.
  int child_end = mode == 'r' ? ends[1] : ends[0];
  int parent_end = mode == 'r' ? ends[0] : ends[1];
  int child_target = mode == 'r' ? STDOUT_FILENO : STDIN_FILENO;
  int other_target = mode == 'r' ? STDIN_FILENO : STDOUT_FILENO;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (other_fd >= 0) posix_spawn_file_actions_adddup2(&actions, other_fd, other_target);
  posix_spawn_file_actions_adddup2(&actions, child_end, child_target);

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end itself, a mode 'r' stream would never reach end of file.
  close(child_end);
  if (rc != 0) {
    close(parent_end);
    // posix_spawnp returns its error number instead of setting errno.
    errno = rc;
    return nullptr;
  }
  FILE* stream = fdopen(parent_end, mode == 'r' ? "r" : "w");
  if (stream == nullptr) {
    int saved = errno;
    close(parent_end);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    errno = saved;
    return nullptr;
  }
  children().emplace_back(stream, pid);
  return stream;
}

int close_stream(FILE* stream) {
  if (stream == nullptr) return -1;
  auto& list = children();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->first != stream) continue;
    pid_t pid = it->second;
    list.erase(it);
    // Closing comes before waiting: a child reading its input ends at end of file, so the opposite
    // order could block for good.
    std::fclose(stream);
    int status = -1;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return -1;
    }
    return status;
  }
  return std::fclose(stream);
}

bool is_gzip_name(const char* name) {
  if (name == nullptr) return false;
  size_t n = std::strlen(name);
  return (n >= 3 && std::strcmp(name + n - 3, ".gz") == 0) || (n >= 2 && std::strcmp(name + n - 2, ".Z") == 0);
}

FILE* gzip_read_pipe(const char* name, bool check_readable) {
  if (check_readable) {
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    close(fd);
  }
  const char* argv[] = {"gzip", "-cd", "--", name, nullptr};
  return open_child_pipe(argv, 'r');
}

FILE* gzip_write_pipe(const char* name, mode_t mode) {
  int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return nullptr;
  const char* argv[] = {"gzip", "-c", nullptr};
  FILE* stream = open_child_pipe(argv, 'w', fd);
  close(fd);
  return stream;
}

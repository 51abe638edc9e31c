/*
 * Opens the file with POSIX calls, turns folders away, and hands ReadToEnd a read callback; the Fd
 * guard closes the descriptor on every return path.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_bytes.h"

namespace framix::platform {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

// Nothing locks a file here: the sharing asked for is what every reader has.
ReadFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint64_t maxBytes, Sharing) {
  bytes.clear();
  Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  // errno is read right after open fails, before any other call can change it.
  if (file.fd < 0) return errno == ENOENT ? ReadFileResult::Missing : ReadFileResult::CannotOpen;
  struct stat info {};
  // Opening a folder read-only succeeds here, so fstat is what refuses it.
  if (fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return ReadFileResult::CannotOpen;
  return ReadToEnd(static_cast<uint64_t>(info.st_size), maxBytes, bytes,
                   [&](uint8_t* buffer, size_t room) {
                     ssize_t got;
                     // A read cut short by a signal is retried rather than reported as an error.
                     do {
                       got = read(file.fd, buffer, room);
                     } while (got < 0 && errno == EINTR);
                     return static_cast<int64_t>(got);
                   });
}

}  // namespace framix::platform

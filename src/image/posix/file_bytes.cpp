/*
 * Reads a whole file into bytes under a size cap and reports Ok, CannotOpen or TooLarge; bytes is
 * left empty after every failure, and Fd closes the descriptor on each return.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "image/file_bytes.h"

namespace framix::image {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

ReadFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint64_t maxBytes) {
  bytes.clear();
  Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return ReadFileResult::CannotOpen;
  struct stat info {};
  if (fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return ReadFileResult::CannotOpen;
  if (static_cast<uint64_t>(info.st_size) > maxBytes) return ReadFileResult::TooLarge;
  // The size is a hint only: a file that grows while it is read is read to its end, up to
  // the cap.
  size_t capacity = static_cast<size_t>(info.st_size) + 1;
  // One byte more than the stated size, so a file that has not grown stops short of capacity and
  // the next read returns 0 without a resize.
  bytes.resize(capacity);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      // The buffer is full: past maxBytes, more than maxBytes bytes have been read, so the file is
      // too large; otherwise capacity doubles.
      if (capacity > maxBytes) {
        bytes.clear();
        return ReadFileResult::TooLarge;
      }
      capacity *= 2;
      bytes.resize(capacity);
    }
    const ssize_t got = read(file.fd, bytes.data() + used, capacity - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return ReadFileResult::CannotOpen;
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  // Doubling can take capacity past maxBytes, so a read ending there may still overshoot the cap.
  if (used > maxBytes) {
    bytes.clear();
    return ReadFileResult::TooLarge;
  }
  bytes.resize(used);
  return ReadFileResult::Ok;
}

}  // namespace framix::image

/*
 * Supplies the POSIX system calls behind ReplacingFile: exclusive creation with open, a write
 * loop, closing, renaming over the target, and unlinking the temporary.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "output/replacing_file.h"

namespace framix::output {

ReplacingFile::Created ReplacingFile::CreateExclusive(const std::string& path) {
  // O_EXCL makes open fail on an existing name, so no existing file is opened or truncated. EEXIST
  // lets the caller try the next number; any other error stops the search.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    handle_ = fd;
    return Created::Yes;
  }
  return errno == EEXIST ? Created::NameTaken : Created::Refused;
}

bool ReplacingFile::Write(const uint8_t* data, size_t size) {
  // The loop retries short writes and EINTR. A zero or failed write sets writeFailed_ for good, so
  // later writes do nothing.
  while (size > 0 && !writeFailed_) {
    const ssize_t written = write(static_cast<int>(handle_), data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      writeFailed_ = true;
      break;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return !writeFailed_;
}

bool ReplacingFile::CloseFile() {
  if (handle_ < 0) return true;
  const int fd = static_cast<int>(handle_);
  // The handle is reset before closing, so a second call returns true without closing again.
  handle_ = -1;
  return close(fd) == 0;
}

bool ReplacingFile::MoveOverTarget() {
  // On POSIX, rename replaces an existing target in one step.
  return std::rename(temporary_.c_str(), target_.c_str()) == 0;
}

void ReplacingFile::RemoveTemporary() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

}  // namespace framix::output

#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace framix::platform {
namespace {

// Windows' read-only attribute stops everyone; the owner's write bit stands for it here,
// not access(), which lets root write anything.
bool IsReadOnlyFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

}  // namespace

bool ReplacingFile::IsPathSeparator(char c) {
  return c == '/';
}

bool ReplacingFile::IsNameTaken(int error) {
  return error == EEXIST;
}

// Names are not limited to the target's length here: a name of the full sixteen digits
// fits any folder a name of 255 bytes fits, and leaves nothing to guess.
size_t ReplacingFile::TemporaryNameRoom(std::string_view) {
  return SIZE_MAX;
}

FileError::Cause ReplacingFile::CauseOf(FileError::Step step, int error) const {
  using Cause = FileError::Cause;
  switch (error) {
    case EACCES:
    case EPERM: {
      // Refused at the target itself: its owner's write bit is off.
      struct stat st;
      if (step == FileError::Step::Replace && stat(target_.c_str(), &st) == 0 &&
          S_ISREG(st.st_mode))
        return Cause::ReadOnly;
      return Cause::NoAccess;
    }
    case EROFS:
      return Cause::NoAccess;
    case EISDIR:
      return Cause::IsFolder;
    case ENOENT:
    case ENOTDIR:
      return Cause::NoFolder;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Cause::DiskFull;
    case ETXTBSY:
    case EBUSY:
      return Cause::InUse;
    default:
      return Cause::Other;
  }
}

int ReplacingFile::CreateExclusive(const std::string& path) {
  // No wider than the target (the umask may narrow it further): its new content is no
  // more readable than the old while it is written. A new target gets what any new file
  // gets.
  struct stat st;
  const mode_t mode =
      stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 0777 : 0666;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  handle_ = fd;
  return 0;
}

int ReplacingFile::Reopen() {
  const int fd = open(temporary_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  handle_ = fd;
  return 0;
}

int ReplacingFile::RefuseReadOnlyTarget() const {
  struct stat st;
  return stat(target_.c_str(), &st) == 0 && IsReadOnlyFile(st) ? EACCES : 0;
}

bool ReplacingFile::Write(const uint8_t* data, size_t size) {
  while (size > 0 && writeError_ == 0) {
    const ssize_t written = write(static_cast<int>(handle_), data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      writeError_ = written < 0 ? errno : EIO;
      break;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return writeError_ == 0;
}

int ReplacingFile::MatchTarget() {
  struct stat st;
  if (stat(target_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;  // the rename tells
  if (IsReadOnlyFile(st)) return EACCES;
  // Only the permission bits: a set-user-ID bit is not handed to new content.
  return fchmod(static_cast<int>(handle_), st.st_mode & 0777) == 0 ? 0 : errno;
}

int ReplacingFile::FlushAndClose() {
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  int error = fsync(fd) == 0 ? 0 : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

int ReplacingFile::MoveOverTarget() {
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
  // The new name reaches the disk with the folder. The file is in place by now whatever
  // this says, so a failure here is not reported.
  const int folder =
      open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return 0;
}

void ReplacingFile::CloseAndRemove() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  handle_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

}  // namespace framix::platform

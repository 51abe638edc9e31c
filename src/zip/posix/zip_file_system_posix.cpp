/*
 * The POSIX side of the zip file system: a File holds a descriptor in its integer handle, opens
 * only regular files and reads whole ranges at an offset; the free functions create the folders
 * along a path, report the space free where a path would go, and map the read-only attribute onto
 * write bits. OpenExisting must succeed before ReadAt, and Close resets the handle to kNoHandle so
 * it can be called again.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_text.h"
#include "zip/zip_entry.h"
#include "zip/zip_file_system.h"

namespace framix::zipfs {
namespace {

int Fd(intptr_t handle) {
  return static_cast<int>(handle);
}

}  // namespace

char PathDelimiter() {
  return '/';
}

// Root writes whatever the mode says, but the read-only attribute this stands for
// stops everyone on Windows; the owner's write bit is what is looked at, not access().
Lookup LookUpFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Lookup::Missing;
  return (st.st_mode & S_IWUSR) != 0 ? Lookup::Found : Lookup::FoundReadOnly;
}

bool File::OpenExisting(const std::string& path, bool forWriting, std::string& error) {
  // Any descriptor this File held before is let go first; Close on a closed File does nothing and
  // returns true.
  Close();
  // O_NONBLOCK: a FIFO must not hang the open; it is refused below like a folder.
  const int fd = open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = platform::SystemErrorText(errno);
    return false;
  }
  struct stat st;
  int code = 0;
  // A FIFO, folder or device opens, but is closed again here with EISDIR for a folder and EINVAL
  // for anything else.
  if (fstat(fd, &st) != 0) {
    code = errno;
  } else if (!S_ISREG(st.st_mode)) {
    code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (code != 0) {
    close(fd);
    error = platform::SystemErrorText(code);
    return false;
  }
  handle_ = fd;
  // The size is taken once, at open.
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

bool File::Close() {
  if (!IsOpen()) return true;
  const bool ok = close(Fd(handle_)) == 0;
  handle_ = kNoHandle;
  return ok;
}

bool File::ReadAt(uint64_t offset, uint8_t* out, size_t length) const {
  while (length > 0) {
    const ssize_t got = pread(Fd(handle_), out, length, static_cast<off_t>(offset));
    // An interrupted read is retried; a return of 0 means the file ended before length bytes, so
    // the read fails.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    length -= static_cast<size_t>(got);
  }
  return true;
}

void CreateFolders(const std::string& path) {
  // Every prefix ending before a '/' or at the end is made: "a/b/c" gives "a", "a/b", "a/b/c"; a
  // leading '/' or doubled slashes give no empty name, and mkdir's result is not checked, so
  // folders that exist pass.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (path[i - 1] != '/') mkdir(path.substr(0, i).c_str(), 0777);
    }
  }
}

std::optional<uint64_t> FreeSpace(const std::string& path) {
  std::string existing = path.empty() ? "." : path;
  for (;;) {
    struct statvfs vfs;
    if (statvfs(existing.c_str(), &vfs) == 0) {
      return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
    }
    // Only a missing path walks up; "/x/y/z" tries "/x/y", "/x", then "/" (slash 0 keeps the
    // root), and a name without '/' tries ".".
    if (errno != ENOENT) return std::nullopt;
    while (!existing.empty() && existing.back() == '/') existing.pop_back();
    const size_t slash = existing.rfind('/');
    if (slash == std::string::npos) {
      existing = ".";
    } else {
      existing.resize(slash == 0 ? 1 : slash);
    }
  }
}

bool ApplyFileAttributes(const std::string& path, uint32_t dosAttributes) {
  // Only the read-only bit is carried over; other attributes succeed without a change.
  if ((dosAttributes & kAttrReadOnly) == 0) return true;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  // Clears the write bits of owner, group and others, keeping the rest of the mode.
  return chmod(path.c_str(), st.st_mode & ~static_cast<mode_t>(0222)) == 0;
}

}  // namespace framix::zipfs

#include "platform/replacing_file.h"

#include <windows.h>

#include "format/utf16_length.h"
#include "platform/win32/long_path.h"

namespace framix::platform {
namespace {

HANDLE AsHandle(intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

// Windows refuses to replace a read-only file; Wine would replace it (and, run as root,
// write into it), so the attribute is looked at first.
bool IsReadOnlyFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
             FILE_ATTRIBUTE_READONLY;
}

}  // namespace

bool ReplacingFile::IsPathSeparator(char c) {
  return c == '\\' || c == '/' || c == ':';  // "C:name" lies in drive C's current folder
}

bool ReplacingFile::IsNameTaken(int error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// A temporary's name takes no more than the target's own, so it fits wherever the target
// fits: 255 characters a name, MAX_PATH without the long-path prefix.
size_t ReplacingFile::TemporaryNameRoom(std::string_view targetName) {
  return format::Utf16Length(targetName);
}

FileError::Cause ReplacingFile::CauseOf(FileError::Step step, int error) const {
  using Cause = FileError::Cause;
  switch (error) {
    case ERROR_ACCESS_DENIED: {
      // Windows answers the same for a read-only target, a folder in its place, and a
      // folder the user may not write to: what is at the path tells them apart.
      const DWORD attributes = GetFileAttributesW(LongPathForm(target_).c_str());
      if (step == FileError::Step::Replace && attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Cause::IsFolder;
        if (attributes & FILE_ATTRIBUTE_READONLY) return Cause::ReadOnly;
        return Cause::InUse;
      }
      return Cause::NoAccess;
    }
    case ERROR_WRITE_PROTECT:
      return Cause::NoAccess;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return Cause::NoFolder;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Cause::DiskFull;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return Cause::InUse;
    default:
      return Cause::Other;
  }
}

int ReplacingFile::CreateExclusive(const std::string& path) {
  const HANDLE h = CreateFileW(LongPathForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  handle_ = reinterpret_cast<intptr_t>(h);
  return 0;
}

int ReplacingFile::Reopen() {
  const HANDLE h = CreateFileW(LongPathForm(temporary_).c_str(), GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  handle_ = reinterpret_cast<intptr_t>(h);
  return 0;
}

int ReplacingFile::RefuseReadOnlyTarget() const {
  return IsReadOnlyFile(GetFileAttributesW(LongPathForm(target_).c_str())) ? ERROR_ACCESS_DENIED
                                                                           : 0;
}

bool ReplacingFile::Write(const uint8_t* data, size_t size) {
  while (size > 0 && writeError_ == 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle_), data, chunk, &written, nullptr)) {
      writeError_ = static_cast<int>(GetLastError());
    } else if (written == 0) {
      writeError_ = ERROR_WRITE_FAULT;
    }
    data += written;
    size -= written;
  }
  return writeError_ == 0;
}

int ReplacingFile::MatchTarget() {
  const DWORD attributes = GetFileAttributesW(LongPathForm(target_).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;  // a new file, or the rename tells
  if (IsReadOnlyFile(attributes)) return ERROR_ACCESS_DENIED;
  const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  if (kept == 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
  FILE_BASIC_INFO info{};  // times of 0 stay as they are
  info.FileAttributes = kept | FILE_ATTRIBUTE_ARCHIVE;
  return SetFileInformationByHandle(AsHandle(handle_), FileBasicInfo, &info, sizeof info)
             ? 0
             : static_cast<int>(GetLastError());
}

int ReplacingFile::FlushAndClose() {
  const HANDLE h = AsHandle(handle_);
  handle_ = -1;
  int error = FlushFileBuffers(h) ? 0 : static_cast<int>(GetLastError());
  if (!CloseHandle(h) && error == 0) error = static_cast<int>(GetLastError());
  return error;
}

int ReplacingFile::MoveOverTarget() {
  // Fails, leaving the target alone, when another program holds it open.
  return MoveFileExW(LongPathForm(temporary_).c_str(), LongPathForm(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : static_cast<int>(GetLastError());
}

void ReplacingFile::CloseAndRemove() {
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
  handle_ = -1;
  if (!temporary_.empty()) DeleteFileW(LongPathForm(temporary_).c_str());
}

}  // namespace framix::platform

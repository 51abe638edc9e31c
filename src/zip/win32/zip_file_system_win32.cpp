/*
 * The Windows side of the zip file system, on paths widened to UTF-16: a File holds a HANDLE in
 * its integer handle and reads ranges at an offset, and the free functions create folders, report
 * the space free to the caller and set the DOS attributes. OpenExisting must succeed before
 * ReadAt; Close resets the handle to kNoHandle. Unlike the POSIX side, folders and special files
 * are not refused at open, and a read-only file is told by its attribute, not by its mode.
 */
#include <windows.h>

#include "platform/error_text.h"
#include "platform/win32/wide.h"
#include "zip/zip_file_system.h"

namespace framix::zipfs {
namespace {

std::string ErrorText(DWORD code) {  // of GetLastError
  return platform::SystemErrorText(static_cast<int>(code));
}

HANDLE Handle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

char PathDelimiter() {
  return '\\';
}

Lookup LookUpFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(platform::Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Lookup::Missing;
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? Lookup::FoundReadOnly : Lookup::Found;
}

bool File::OpenExisting(const std::string& path, bool forWriting, std::string& error) {
  Close();
  const DWORD access = GENERIC_READ | (forWriting ? GENERIC_WRITE : 0);
  // Sharing read and write lets other programs keep or open the file while it is held here.
  const HANDLE h =
      CreateFileW(platform::Widen(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = ErrorText(GetLastError());
    return false;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) {
    error = ErrorText(GetLastError());
    CloseHandle(h);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  size_ = static_cast<uint64_t>(size.QuadPart);
  return true;
}

bool File::Close() {
  if (!IsOpen()) return true;
  const bool ok = CloseHandle(Handle(handle_)) != 0;
  handle_ = kNoHandle;
  return ok;
}

bool File::ReadAt(uint64_t offset, uint8_t* out, size_t length) const {
  while (length > 0) {
    // On a handle opened without FILE_FLAG_OVERLAPPED, the OVERLAPPED offset makes this a plain
    // read at that offset, its 64 bits split into two 32-bit halves.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // ReadFile takes a DWORD count, so a longer range is read in pieces of at most 0x10000000
    // bytes.
    const DWORD want = length > 0x10000000 ? 0x10000000 : static_cast<DWORD>(length);
    DWORD got = 0;
    // Zero bytes read means the file ended before the range did.
    if (!ReadFile(Handle(handle_), out, want, &got, &at) || got == 0) return false;
    out += got;
    offset += got;
    length -= got;
  }
  return true;
}

void CreateFolders(const std::string& path) {
  const std::wstring wide = platform::Widen(path);
  for (size_t i = 1; i <= wide.size(); ++i) {
    // Either separator ends a name; for "C:\a\b" the prefix "C:" is skipped for its colon, then
    // "C:\a" and "C:\a\b" are created, results unchecked.
    if (i < wide.size() && wide[i] != L'\\' && wide[i] != L'/') continue;
    const wchar_t last = wide[i - 1];
    // Drive ("C:") and separators alone are not folders to create.
    if (last == L'\\' || last == L'/' || last == L':') continue;
    CreateDirectoryW(wide.substr(0, i).c_str(), nullptr);
  }
}

std::optional<uint64_t> FreeSpace(const std::string& path) {
  std::wstring existing = platform::Widen(path.empty() ? "." : path);
  for (;;) {
    ULARGE_INTEGER available;
    if (GetDiskFreeSpaceExW(existing.c_str(), &available, nullptr, nullptr)) {
      return available.QuadPart;
    }
    const DWORD error = GetLastError();
    // Only a missing file or path walks up to the folder above; any other error gives no answer.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return std::nullopt;
    while (!existing.empty() && (existing.back() == L'\\' || existing.back() == L'/')) {
      existing.pop_back();
    }
    const size_t slash = existing.find_last_of(L"\\/");
    // A relative name with no separator gives no answer; the kept trailing separator leaves a root
    // such as "C:\" valid, so "C:\x\y" tries "C:\x\" and then "C:\".
    if (slash == std::wstring::npos) return std::nullopt;
    existing.resize(slash + 1);
  }
}

bool ApplyFileAttributes(const std::string& path, uint32_t dosAttributes) {
  // The attributes are replaced, not added to: archive always, and of the entry's, only read-only,
  // hidden and system.
  const DWORD attributes =
      FILE_ATTRIBUTE_ARCHIVE |
      (dosAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  return SetFileAttributesW(platform::Widen(path).c_str(), attributes) != 0;
}

}  // namespace framix::zipfs

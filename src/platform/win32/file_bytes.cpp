/*
 * Reads a whole file into `bytes` on Windows, opening it with the requested sharing and handing
 * its size and a chunked read call to ReadToEnd, which fills the buffer and applies the limit.
 */
#include <windows.h>

#include "platform/file_bytes.h"
#include "platform/win32/long_path.h"
#include "platform/win32/unique_handle.h"

namespace framix::platform {

ReadFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint64_t maxBytes, Sharing sharing) {
  bytes.clear();
  const std::wstring wide = LongPathForm(path);
  if (wide.empty()) return ReadFileResult::CannotOpen;
  // ReadersOnly keeps other programs from writing or deleting the file while it is read; otherwise
  // writing and deleting are shared too.
  const DWORD share = sharing == Sharing::ReadersOnly
                          ? FILE_SHARE_READ
                          : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  UniqueHandle file(CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) {
    // Only a missing file is told apart; a missing folder and every other failure read as
    // CannotOpen.
    return GetLastError() == ERROR_FILE_NOT_FOUND ? ReadFileResult::Missing
                                                  : ReadFileResult::CannotOpen;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return ReadFileResult::CannotOpen;
  return ReadToEnd(
      static_cast<uint64_t>(size.QuadPart), maxBytes, bytes, [&](uint8_t* buffer, size_t room) {
        DWORD got = 0;
        // ReadFile takes a DWORD count, so one read asks for at most 1 GiB; -1 tells ReadToEnd the
        // read failed.
        const DWORD want = room > (1u << 30) ? (1u << 30) : DWORD(room);
        return ::ReadFile(file.get(), buffer, want, &got, nullptr) ? int64_t{got} : int64_t{-1};
      });
}

}  // namespace framix::platform

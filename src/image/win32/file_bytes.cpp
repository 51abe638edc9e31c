/*
 * Reads a whole file on Windows through the path given by platform::Widen. It opens the file with
 * full sharing, asks for its size, and leaves the reading loop and the maxBytes limit to
 * ReadToEnd, which pulls bytes through a ReadFile callback.
 */
#include <windows.h>

#include "image/file_bytes.h"
#include "platform/win32/wide.h"

namespace framix::image {

namespace {

// Closes the handle on every return path; INVALID_HANDLE_VALUE marks a failed open and is never
// closed.
struct Handle {
  HANDLE h;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

}  // namespace

ReadFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint64_t maxBytes) {
  bytes.clear();
  const std::wstring wide = platform::Widen(path);
  if (wide.empty()) return ReadFileResult::CannotOpen;
  // Share everything: a photo another program still has open must load all the same.
  Handle file{CreateFileW(wide.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) return ReadFileResult::CannotOpen;
  LARGE_INTEGER size{};
  // The reported size goes to ReadToEnd as the expected length, so a size that cannot be read, or
  // a negative one, counts as unopenable.
  if (!GetFileSizeEx(file.h, &size) || size.QuadPart < 0) return ReadFileResult::CannotOpen;
  return ReadToEnd(static_cast<uint64_t>(size.QuadPart), maxBytes, bytes, [&](uint8_t* buffer, size_t room) {
    DWORD got = 0;
    // ReadFile takes a DWORD count, so each request is capped at 1 GiB rather than truncating a
    // room above 4 GiB.
    const DWORD want = room > (1u << 30) ? (1u << 30) : DWORD(room);
    // -1 reports a failed read to ReadToEnd; otherwise the count read, which ReadFile gives as 0
    // at end of file.
    return ReadFile(file.h, buffer, want, &got, nullptr) ? int64_t{got} : int64_t{-1};
  });
}

}  // namespace framix::image

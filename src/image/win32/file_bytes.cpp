#include <windows.h>

#include "image/file_bytes.h"
#include "platform/win32/wide.h"

namespace framix::image {

namespace {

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
  if (!GetFileSizeEx(file.h, &size) || size.QuadPart < 0) return ReadFileResult::CannotOpen;
  if (static_cast<uint64_t>(size.QuadPart) > maxBytes) return ReadFileResult::TooLarge;
  size_t capacity = static_cast<size_t>(size.QuadPart) + 1;
  bytes.resize(capacity);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      if (capacity > maxBytes) {
        bytes.clear();
        return ReadFileResult::TooLarge;
      }
      capacity *= 2;
      bytes.resize(capacity);
    }
    const size_t want = capacity - used;
    DWORD got = 0;
    if (!ReadFile(file.h, bytes.data() + used, want > (1u << 30) ? (1u << 30) : DWORD(want), &got,
                  nullptr)) {
      bytes.clear();
      return ReadFileResult::CannotOpen;
    }
    if (got == 0) break;
    used += got;
  }
  if (used > maxBytes) {
    bytes.clear();
    return ReadFileResult::TooLarge;
  }
  bytes.resize(used);
  return ReadFileResult::Ok;
}

}  // namespace framix::image

#include "platform/win32/long_path.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace framix::platform {

std::wstring LongPathForm(std::string_view utf8) {
  std::wstring path = Widen(utf8);
  if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
  // A relative path counts at its full length too: the system adds the current folder.
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  if (full.empty()) return path;
  const DWORD n =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n == 0 || n >= full.size()) return path;
  full.resize(n);
  if (full.size() < MAX_PATH) return path;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace framix::platform

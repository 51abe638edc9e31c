/*
 * Turns a Windows error code into the system's message text in UTF-8, or "Error" and the number
 * when there is none. Trailing bytes up to and including space, such as the line break that ends
 * system messages, are stripped.
 */
#include <windows.h>

#include "platform/error_text.h"
#include "platform/win32/wide.h"

namespace framix::platform {

std::string SystemErrorText(int code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = n > 0 ? Narrow(std::wstring_view(buffer, n)) : "Error " + std::to_string(code);
  LocalFree(buffer);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

}  // namespace framix::platform

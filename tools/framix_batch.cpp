// FramixBatch: the batch crop for scripts, beside Framix.exe on Windows and as framix-batch
// on Linux. Everything but the process's own arguments and console is in app/batch_command.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/batch_command.h"
#include "app/file_path.h"
#include "format/ascii_case.h"
#include "platform/profile_text.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/services.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_services.h"
#else
#include <unistd.h>

#include <climits>
#endif

namespace {

#ifndef _WIN32
// The settings file read as the profile functions read it, for the templates: UTF-16 with
// its byte-order mark, as Framix writes it, or UTF-8. Nothing is ever written.
class ReadOnlyProfile final : public framix::platform::Profile {
 public:
  std::string ReadString(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& fallback) override {
    for (const auto& [name, value] : ReadSection(path, section)) {
      if (framix::format::SameTextAscii(name, key)) return value.substr(0, kMaxValueLength);
    }
    return fallback;
  }
  Lines ReadSection(const std::string& path, const std::string& section) override {
    for (auto& s : framix::platform::ReadProfileText(Text(path))) {
      if (framix::format::SameTextAscii(s.name, section)) return s.lines;
    }
    return {};
  }
  bool Write(const std::string&, const std::vector<Edit>&) override { return false; }

 private:
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 2 || uint8_t(bytes[0]) != 0xFF || uint8_t(bytes[1]) != 0xFE) return bytes;
    std::string utf8;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      uint32_t c = uint8_t(bytes[i]) | uint32_t(uint8_t(bytes[i + 1])) << 8;
      if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
        const uint32_t low = uint8_t(bytes[i + 2]) | uint32_t(uint8_t(bytes[i + 3])) << 8;
        if (low >= 0xDC00 && low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          i += 2;
        }
      }
      if (c < 0x80) {
        utf8 += char(c);
      } else if (c < 0x800) {
        utf8 += char(0xC0 | c >> 6), utf8 += char(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        utf8 += char(0xE0 | c >> 12), utf8 += char(0x80 | (c >> 6 & 0x3F)),
            utf8 += char(0x80 | (c & 0x3F));
      } else {
        utf8 += char(0xF0 | c >> 18), utf8 += char(0x80 | (c >> 12 & 0x3F)),
            utf8 += char(0x80 | (c >> 6 & 0x3F)), utf8 += char(0x80 | (c & 0x3F));
      }
    }
    return utf8;
  }
};
#endif

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  // Lines go out as UTF-8: a console shows them so, and a script reads them so.
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(framix::platform::Narrow(argv[i]));
  std::wstring module(32768, L'\0');
  module.resize(GetModuleFileNameW(nullptr, module.data(), DWORD(module.size())));
  const std::string folder = framix::FolderPart(framix::platform::Narrow(module));
  return framix::RunBatchCommand(args, framix::platform::Win32Services().profile, folder, std::cout,
                                 std::cerr);
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string self(PATH_MAX, '\0');
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
  self.resize(n > 0 ? size_t(n) : 0);
  ReadOnlyProfile profile;
  return framix::RunBatchCommand(args, profile, framix::FolderPart(self), std::cout, std::cerr);
}
#endif

#include <windows.h>

#include <mutex>
#include <string>

#include "platform/profile.h"
#include "platform/replacing_file.h"
#include "platform/win32/wide.h"

namespace framix::platform {
namespace {

constexpr char kUtf16Bom[] = {'\xFF', '\xFE'};
// A settings file is a few kilobytes; a larger one is left as it is rather than read whole.
constexpr DWORD kMaxConvertedSize = 16 * 1024 * 1024;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// The profile functions write a new file in the ANSI code page, where a name in another
// script turns into question marks; a file that starts with the UTF-16 byte-order mark
// they read and write as Unicode. So before a write, a missing file is created with the
// mark, and a file of an older version (ANSI, or UTF-8 with its mark) is converted to
// UTF-16 through a temporary file (platform::ReplacingFile), so that a failed conversion
// leaves it untouched and a hidden one stays hidden.
void EnsureUnicodeFile(const std::wstring& path) {
  std::string bytes;
  {
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
      if (GetLastError() != ERROR_FILE_NOT_FOUND) return;
      Handle created(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
      DWORD written = 0;
      if (created.valid()) WriteFile(created.get(), kUtf16Bom, sizeof kUtf16Bom, &written, nullptr);
      return;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxConvertedSize) return;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size())) {
      return;
    }
  }
  if (bytes.size() >= 2 &&
      ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    return;  // already Unicode
  }
  UINT codePage = CP_ACP;
  std::string_view text(bytes);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    codePage = CP_UTF8;
    text.remove_prefix(3);
  }
  std::wstring wide;
  if (!text.empty()) {
    const int n =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return;
    wide.resize(static_cast<size_t>(n));
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  }
  std::string converted(kUtf16Bom, sizeof kUtf16Bom);
  for (const wchar_t c : wide) {
    converted += static_cast<char>(c & 0xFF);
    converted += static_cast<char>((c >> 8) & 0xFF);
  }
  try {
    ReplacingFile file(Narrow(path));
    if (file.Write(reinterpret_cast<const uint8_t*>(converted.data()), converted.size())) {
      file.Commit();
    }
  } catch (const FileError&) {
    // Left as it was; the write that follows reports what the system says.
  }
}

// Whether a write may go to the file, made Unicode first. A read-only file is neither
// converted nor written: Windows' profile functions refuse it, Wine's, run as root, would
// write into it.
bool PrepareForWrite(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return false;
  }
  EnsureUnicodeFile(path);
  return true;
}

class ProfileImpl final : public Profile {
 public:
  std::string ReadString(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& fallback) override {
    std::wstring buffer(kMaxValueLength + 1, L'\0');
    const DWORD n = GetPrivateProfileStringW(
        Widen(section).c_str(), Widen(key).c_str(), Widen(fallback).c_str(), buffer.data(),
        static_cast<DWORD>(buffer.size()), Widen(path).c_str());
    return Narrow(std::wstring_view(buffer.data(), n));
  }

  bool WriteString(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) override {
    const std::wstring file = Widen(path);
    std::lock_guard lock(mutex_);
    if (!PrepareForWrite(file)) return false;
    return WritePrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(),
                                      Widen(value).c_str(), file.c_str()) != 0;
  }

  bool WriteSection(const std::string& path, const std::string& section,
                    const Lines& lines) override {
    if (SectionLength(lines) > kMaxSectionLength) return false;
    // key=value pairs, each ended by a null, the whole ended by one more.
    std::wstring block;
    for (const auto& [key, value] : lines) {
      block += Widen(key);
      block += L'=';
      block += Widen(value);
      block += L'\0';
    }
    block += L'\0';
    const std::wstring file = Widen(path);
    std::lock_guard lock(mutex_);
    if (!PrepareForWrite(file)) return false;
    return WritePrivateProfileSectionW(Widen(section).c_str(), block.c_str(), file.c_str()) != 0;
  }

 private:
  // The GUI thread and the update check may write at once; the conversion and the write
  // that follows it must not interleave with another write.
  std::mutex mutex_;
};

}  // namespace

Profile& Win32Profile() {
  static ProfileImpl profile;
  return profile;
}

}  // namespace framix::platform

#include <windows.h>

#include <mutex>
#include <optional>
#include <string>

#include "format/ascii_case.h"
#include "platform/file_bytes.h"
#include "platform/profile.h"
#include "platform/profile_text.h"
#include "platform/replacing_file.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide.h"

namespace framix::platform {
namespace {

constexpr char kUtf16Bom[] = {'\xFF', '\xFE'};
// A settings file is a few kilobytes; a larger one is left as it is rather than read whole.
constexpr uint64_t kMaxFileSize = 16 * 1024 * 1024;

// The bytes of a file; empty for one that does not exist, nothing when it cannot be read
// (held open without sharing, too large).
std::optional<std::string> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  switch (ReadWholeFile(path, bytes, kMaxFileSize)) {
    case ReadFileResult::Ok:
      return std::string(bytes.begin(), bytes.end());
    case ReadFileResult::Missing:
      return std::string();
    case ReadFileResult::CannotOpen:
    case ReadFileResult::TooLarge:
      break;
  }
  return std::nullopt;
}

// A file's text as the profile functions read it: UTF-16 with its byte-order mark (either
// order), UTF-8 with its mark, or else the ANSI code page of an older version.
std::optional<std::wstring> DecodeText(std::string_view bytes) {
  std::wstring wide;
  if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    const bool bigEndian = bytes[0] == '\xFE';
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      wide += static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return wide;
  }
  UINT codePage = CP_ACP;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    codePage = CP_UTF8;
    bytes.remove_prefix(3);
  }
  if (bytes.empty()) return wide;
  const int n =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return std::nullopt;
  wide.resize(static_cast<size_t>(n));
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return wide;
}

std::string EncodeUtf16(std::wstring_view text) {
  std::string bytes(kUtf16Bom, sizeof kUtf16Bom);
  for (const wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

bool IsReadOnly(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// One edit through the profile functions, on the file at `path`.
bool WriteThroughProfile(const std::wstring& path, const Profile::Edit& edit) {
  if (!edit.wholeSection) {
    return WritePrivateProfileStringW(Widen(edit.section).c_str(), Widen(edit.key).c_str(),
                                      Widen(edit.value).c_str(), path.c_str()) != 0;
  }
  // key=value pairs, each ended by a null, the whole ended by one more.
  std::wstring block;
  for (const auto& [key, value] : edit.lines) {
    block += Widen(key);
    block += L'=';
    block += Widen(value);
    block += L'\0';
  }
  block += L'\0';
  return WritePrivateProfileSectionW(Widen(edit.section).c_str(), block.c_str(), path.c_str()) != 0;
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

  // GetPrivateProfileSectionW may give no more than 32,767 characters of a section, so the
  // file is read here, by the same rules.
  Lines ReadSection(const std::string& path, const std::string& section) override {
    const std::optional<std::string> bytes = ReadBytes(path);
    const std::optional<std::wstring> text = bytes ? DecodeText(*bytes) : std::nullopt;
    if (!text) return {};
    for (ProfileSection& found : ReadProfileText(Narrow(*text))) {
      if (!found.name.empty() && format::SameTextAscii(found.name, section)) {
        return std::move(found.lines);
      }
    }
    return {};
  }

  // The profile functions rewrite the file in place and report success even when the disk
  // took only part of it, which would cut the file (and the templates in it) short. So the
  // edits are made on a copy beside it (platform::ReplacingFile), the copy is read back and
  // checked to hold everything, and only then put in the file's place. The copy is UTF-16
  // with its byte-order mark, which the profile functions read and write as Unicode (they
  // would write a new file in the ANSI code page, where names in other scripts are lost):
  // so a missing file and one of an older version (ANSI, or UTF-8 with its mark) become
  // Unicode files at their first write.
  bool Write(const std::string& path, const std::vector<Edit>& edits) override {
    for (const Edit& edit : edits) {
      if (edit.wholeSection && SectionLength(edit.lines) > kMaxSectionLength) return false;
    }
    const std::wstring file = LongPathForm(path);
    std::lock_guard lock(mutex_);
    // Windows' profile functions refuse a read-only file; Wine's, run as root, would write it.
    if (IsReadOnly(file)) return false;
    const std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) return false;
    const std::optional<std::wstring> before = DecodeText(*bytes);
    if (!before) return false;
    try {
      ReplacingFile copy(path);
      const std::string start = EncodeUtf16(*before);
      if (!copy.Write(reinterpret_cast<const uint8_t*>(start.data()), start.size())) return false;
      const std::string& copyPath = copy.CloseForEditing();
      for (const Edit& edit : edits) {
        if (!WriteThroughProfile(Widen(copyPath), edit)) return false;
      }
      const std::optional<std::string> written = ReadBytes(copyPath);
      if (!written || written->substr(0, 2) != std::string_view(kUtf16Bom, 2)) return false;
      const std::optional<std::wstring> after = DecodeText(*written);
      if (!after || !ProfileWriteIsWhole(Narrow(*before), Narrow(*after), edits)) return false;
      copy.Commit();
      return true;
    } catch (const FileError&) {
      return false;
    }
  }

 private:
  // The GUI thread and the update check may write at once; one write's copy must not be
  // made while another's is on its way.
  std::mutex mutex_;
};

}  // namespace

Profile& Win32Profile() {
  static ProfileImpl profile;
  return profile;
}

}  // namespace framix::platform

#include "settings/settings_file.h"

#include <limits>

namespace framix::settings {

std::string SettingsFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& fallback) const {
  return profile_->ReadString(path_, section, key, fallback);
}

int32_t SettingsFile::ReadInteger(const std::string& section, const std::string& key,
                                  int32_t fallback) const {
  return ParseInteger(ReadString(section, key, "")).value_or(fallback);
}

bool SettingsFile::ReadBool(const std::string& section, const std::string& key,
                            bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void SettingsFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value) {
  RefuseLineBreaks(key);
  RefuseLineBreaks(value);
  if (!profile_->WriteString(path_, section, key, value)) ThrowUnableToWrite();
}

void SettingsFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void SettingsFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void SettingsFile::WriteSection(const std::string& section, const platform::Profile::Lines& lines) {
  for (const auto& [key, value] : lines) {
    RefuseLineBreaks(key);
    RefuseLineBreaks(value);
  }
  using platform::Profile;
  Profile::Lines first;
  size_t length = Profile::SectionLength(first);
  size_t taken = 0;
  for (; taken < lines.size(); ++taken) {
    length += Profile::SectionLength({lines[taken]}) - Profile::SectionLength({});
    if (length > Profile::kMaxSectionLength) break;
    first.push_back(lines[taken]);
  }
  std::vector<Profile::Edit> edits{Profile::Edit::Section(section, std::move(first))};
  for (; taken < lines.size(); ++taken) {
    edits.push_back(Profile::Edit::Key(section, lines[taken].first, lines[taken].second));
  }
  if (!profile_->Write(path_, edits)) ThrowUnableToWrite();
}

platform::Profile::Lines SettingsFile::ReadSection(const std::string& section) const {
  return profile_->ReadSection(path_, section);
}

void SettingsFile::RefuseLineBreaks(const std::string& text) const {
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) ThrowUnableToWrite();
}

void SettingsFile::ThrowUnableToWrite() const {
  throw SettingsError("Unable to write to " + path_);
}

std::optional<int32_t> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  // Hexadecimal takes the full 32 bits ($FFFFFFFF is -1); decimal must fit the signed range.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + static_cast<uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  const auto bits = static_cast<uint32_t>(value);
  return static_cast<int32_t>(negative ? 0u - bits : bits);
}

}  // namespace framix::settings

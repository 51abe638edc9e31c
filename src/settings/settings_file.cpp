/*
 * Passes every read and write to the Profile for one fixed path, adding typed conversions and a
 * line-break check before any write.
 */
#include "settings/settings_file.h"

#include <limits>

#include "format/number_format.h"

namespace framix::settings {

std::string SettingsFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& fallback) const {
  return profile_->ReadString(path_, section, key, fallback);
}

int32_t SettingsFile::ReadInteger(const std::string& section, const std::string& key,
                                  int32_t fallback) const {
  // The read uses an empty fallback, so a missing key and an unparsable value both end in the
  // integer fallback.
  return format::ParseInteger(ReadString(section, key, "")).value_or(fallback);
}

bool SettingsFile::ReadBool(const std::string& section, const std::string& key,
                            bool fallback) const {
  // A nonzero stored integer, such as 5 or -1, reads as true.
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
  // Lines join the section edit while the running length stays within kMaxSectionLength. Each
  // line's share is the length of a one-line section minus that of an empty one.
  Profile::Lines first;
  size_t length = Profile::SectionLength(first);
  size_t taken = 0;
  for (; taken < lines.size(); ++taken) {
    length += Profile::SectionLength({lines[taken]}) - Profile::SectionLength({});
    if (length > Profile::kMaxSectionLength) break;
    first.push_back(lines[taken]);
  }
  // The remaining lines follow as single key edits, in order, in the same Write call.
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
  // The explicit length of 3 keeps the NUL, where a plain string literal would end.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) ThrowUnableToWrite();
}

void SettingsFile::ThrowUnableToWrite() const {
  throw SettingsError("Unable to write to " + path_);
}

}  // namespace framix::settings

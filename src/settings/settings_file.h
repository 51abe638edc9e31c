#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/profile.h"

namespace framix::settings {

// A write the system refused; the message names the file.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Access to the settings file through the profile functions. Nothing is cached: every
// read and write is one call that goes to the file, so a second SettingsFile on the same
// path (the update check's, on its own thread) sees and keeps the same values. A write
// that fails leaves the file as it was (platform::Profile::Write).
//
// Integers are written in decimal and read also in hexadecimal (0x, 0X or $); booleans
// are written as 1 or 0 and read as integers. A missing key, or a value of the wrong
// kind, gives the fallback. Every write that the system refuses throws SettingsError
// "Unable to write to <path>".
//
// A value is one line of the file: one holding a line break or a NUL, which the profile
// functions would write as further lines (keys and sections of their own), is refused
// here, with the same error, before anything reaches the file. Every key goes through
// this one check, whatever filled the value (a template's name, the update server's SSID).
class SettingsFile {
 public:
  SettingsFile(platform::Profile& profile, std::string path)
      : profile_(&profile), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const;
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
  // Every key line of the section, values whole and as written.
  platform::Profile::Lines ReadSection(const std::string& section) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // Replaces the section's lines, all of them or, when the write is refused, none. Lines
  // beyond what the profile functions take for one section follow key by key, in the same
  // write.
  void WriteSection(const std::string& section, const platform::Profile::Lines& lines);

 private:
  void RefuseLineBreaks(const std::string& text) const;
  [[noreturn]] void ThrowUnableToWrite() const;

  platform::Profile* profile_;
  std::string path_;
};

}  // namespace framix::settings

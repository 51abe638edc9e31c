#pragma once

#include <string>
#include <utility>
#include <vector>

namespace framix::platform {

// The system's profile (INI file) functions. Paths, sections, keys and values are UTF-8;
// section and key names compare without regard to case. Every call goes to the file at
// once and is safe from any thread.
class Profile {
 public:
  using Lines = std::vector<std::pair<std::string, std::string>>;  // key, value

  // One change the profile functions make: a key's value, or a whole section's lines.
  struct Edit {
    std::string section;
    std::string key;
    std::string value;
    Lines lines;  // the section's new lines, when wholeSection
    bool wholeSection = false;

    static Edit Key(std::string section, std::string key, std::string value) {
      return {std::move(section), std::move(key), std::move(value), {}, false};
    }
    // The lines may take at most kMaxSectionLength UTF-16 characters (SectionLength).
    static Edit Section(std::string section, Lines lines) {
      return {std::move(section), {}, {}, std::move(lines), true};
    }
  };

  virtual ~Profile() = default;
  // The value, or fallback when the file, section or key is missing. At most
  // kMaxValueLength characters of a value are seen.
  virtual std::string ReadString(const std::string& path, const std::string& section,
                                 const std::string& key, const std::string& fallback) = 0;
  // Every key line of the first section of that name, in the file's order, values whole
  // and as written (quotes included); nothing when there is no such section.
  virtual Lines ReadSection(const std::string& path, const std::string& section) = 0;
  // Makes the edits, in order, as one write, creating the file when needed: afterwards the
  // file holds every one of them, or, when this returns false (the system refused a write,
  // the disk ran full, the file is read-only or held open), it is byte for byte as it was.
  virtual bool Write(const std::string& path, const std::vector<Edit>& edits) = 0;

  bool WriteString(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    return Write(path, {Edit::Key(section, key, value)});
  }
  bool WriteSection(const std::string& path, const std::string& section, const Lines& lines) {
    return Write(path, {Edit::Section(section, lines)});
  }

  static constexpr size_t kMaxValueLength = 2047;
  // The most Windows documents for one section handed to the profile functions.
  static constexpr size_t kMaxSectionLength = 32767;

  // What lines take of that limit: "key=value" and a terminator for each line, and one
  // more for the whole.
  static size_t SectionLength(const Lines& lines);
};

}  // namespace framix::platform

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

  virtual ~Profile() = default;
  // The value, or fallback when the file, section or key is missing. At most
  // kMaxValueLength characters of a value are seen.
  virtual std::string ReadString(const std::string& path, const std::string& section,
                                 const std::string& key, const std::string& fallback) = 0;
  // Creates the file when needed. False when the system refused the write.
  virtual bool WriteString(const std::string& path, const std::string& section,
                           const std::string& key, const std::string& value) = 0;
  // Replaces the whole section with these lines in one write: either the new section
  // is in the file or the old one is still there. The lines may take at most
  // kMaxSectionLength UTF-16 characters, counting "key=value" and a terminator for each
  // line and one more for the whole (SectionLength).
  virtual bool WriteSection(const std::string& path, const std::string& section,
                            const Lines& lines) = 0;

  static constexpr size_t kMaxValueLength = 2047;
  // The most Windows documents for one section handed to the profile functions.
  static constexpr size_t kMaxSectionLength = 32767;

  // What lines take of that limit.
  static size_t SectionLength(const Lines& lines);
};

}  // namespace framix::platform

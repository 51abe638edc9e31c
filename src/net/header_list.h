#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framix::net {

// Header lines in the order they were written or received.
class THeaderList {
 public:
  struct TEntry {
    std::string Name;
    std::string Value;
  };

  void Add(std::string name, std::string value);
  // Takes one received line: "Name: value" (the value trimmed), or, when it starts with a
  // space or a tab, a continuation joined to the previous value with one space.
  void AddLine(std::string_view line);
  void Clear() { entries_.clear(); }

  // The value of the first header of that name (compared without regard to case); empty
  // when there is none.
  std::string Values(std::string_view name) const;
  const std::vector<TEntry>& Entries() const { return entries_; }
  // "Name: value" lines, each ending in CR LF.
  std::string Text() const;

 private:
  std::vector<TEntry> entries_;
};

// Without the characters up to and including space at both ends (control characters too).
std::string_view Trim(std::string_view s);

}  // namespace framix::net

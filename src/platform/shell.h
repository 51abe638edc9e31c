#pragma once

#include <string>

namespace framix::platform {

// Hands a file or an address to the shell, as Explorer would open it. Results are not
// reported: the program never acts on them.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual void Open(const std::string& target) = 0;
  // Starts a program with a parameter text, shown normally.
  virtual void Start(const std::string& program, const std::string& parameters) = 0;
};

}  // namespace framix::platform

#pragma once

#include <string>

namespace framix::platform {

// Hands a file or an address to the shell, as Explorer would open it.
class Shell {
 public:
  virtual ~Shell() = default;
  // The result is not reported: the program never acts on it.
  virtual void Open(const std::string& target) = 0;
  // Starts a program with a parameter text, shown normally. False when it did not start.
  virtual bool Start(const std::string& program, const std::string& parameters) = 0;
};

}  // namespace framix::platform

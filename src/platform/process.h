#pragma once

#include <cstdint>
#include <string>

namespace framix::platform {

// The running process and its neighbours: where it runs from, how it was started, and
// how it reaches another running instance of the program.
class Process {
 public:
  virtual ~Process() = default;
  // Full path of the running executable: drive, folders and file name.
  virtual std::string ExecutablePath() = 0;
  // The raw command line, program item included.
  virtual std::string CommandLine() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Posts WM_QUIT to the first top-level window of the class, if there is one. Returns
  // whether a window was found.
  virtual bool PostQuitToWindowOfClass(const std::string& className) = 0;
};

}  // namespace framix::platform

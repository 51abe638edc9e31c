#pragma once

#include <cstdint>
#include <optional>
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
  // The system's number of this process.
  virtual uint32_t Id() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Posts WM_QUIT to the top-level windows of the class that belong to that process.
  // Returns whether there was one.
  virtual bool PostQuitToWindowOf(uint32_t processId, const std::string& className) = 0;
  // Waits until that process has ended, at most timeoutMs. True when it has ended (or no
  // process of that number runs); false when it still runs.
  virtual bool WaitForEnd(uint32_t processId, uint32_t timeoutMs) = 0;
  // The process that has a top-level window of the class and runs the program at
  // executablePath (compared without regard to case), if one does.
  virtual std::optional<uint32_t> FindWindowOfProgram(const std::string& className,
                                                      const std::string& executablePath) = 0;
};

}  // namespace framix::platform

#pragma once

#include <optional>
#include <string>

namespace framix::platform {

// The system's file-open and file-save dialogs. The filter is in the "Description|*.ext"
// form of the window layout; the chosen path comes back in UTF-8, nothing when cancelled.
// The save dialog asks itself before a file of the chosen name is replaced.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual std::optional<std::string> RunOpenDialog(const std::string& filter,
                                                   const std::string& initialFileName) = 0;
  virtual std::optional<std::string> RunSaveDialog(const std::string& filter,
                                                   const std::string& initialFileName) = 0;
};

}  // namespace framix::platform

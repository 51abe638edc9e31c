#pragma once

#include <optional>
#include <string>

namespace framix::platform {

// The system's file-open dialog. The filter is in the "Description|*.ext" form of the
// window layout; the chosen path comes back in UTF-8, nothing when cancelled.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual std::optional<std::string> RunOpenDialog(const std::string& filter,
                                                   const std::string& initialFileName) = 0;
};

}  // namespace framix::platform

#pragma once

#include <optional>
#include <string>
#include <vector>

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
  // The open dialog where the user may pick several files of one folder: their full paths,
  // in the order the dialog gives them; nothing when cancelled.
  virtual std::optional<std::vector<std::string>> RunOpenManyDialog(const std::string& filter) = 0;
  // The system's folder chooser, titled with the text: the folder's full path without a
  // trailing separator (a drive's root keeps its own, "D:\"); nothing when cancelled.
  virtual std::optional<std::string> RunFolderDialog(const std::string& title) = 0;
};

}  // namespace framix::platform

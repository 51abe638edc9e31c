#pragma once

#include <functional>
#include <string>

namespace framix::ui {

// A file dialog as data: its filter ("JPEG (*.jpg)|*.jpg") and the chosen file name.
// Execute() hands it to Runner, which the platform layer supplies; without one it is
// cancelled.
struct FileDialog {
  std::string Name;
  std::string Filter;
  std::string FileName;
  std::function<bool(FileDialog& dialog)> Runner;

  bool Execute() { return Runner ? Runner(*this) : false; }
};

}  // namespace framix::ui

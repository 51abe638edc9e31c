#pragma once

#include <functional>
#include <string>
#include <vector>

namespace framix::ui {

// One entry of a shortcut menu: its text (a "\t" puts the keys that do the same at the
// right), whether it is ticked or greyed, and what choosing it does. An item without text
// is a separator line.
struct MenuItem {
  std::string Text;
  bool Checked = false;
  bool Enabled = true;
  std::function<void()> OnClick;
};
using Menu = std::vector<MenuItem>;

}  // namespace framix::ui

#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace framix::ui {

// A plain list of texts.
class ListBox : public Control {
 public:
  ListBox() : Control(ControlKind::ListBox) { SetTabStop(true); }
  int ItemHeight = 13;  // at 96 DPI; the real list scales it to its window's DPI
  std::vector<std::string> Items;
  bool CanFocus() const override { return true; }
};

}  // namespace framix::ui

#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace framix::ui {

// A drop-down list without free text.
// Event contract: OnChange runs on every pick by the user (also of the item already
// selected), and never when code sets the items or the index.
class ComboBox : public Control {
 public:
  ComboBox() : Control(ControlKind::ComboBox) { SetTabStop(true); }

  std::function<void()> OnChange;
  int ItemHeight = 13;

  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void SetItem(int index, const std::string& text);

  // -1 when nothing is selected; an index outside the list selects nothing.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

  bool CanFocus() const override { return true; }
  // The user picks an item (from the list, or with the arrow keys).
  void UserSelect(int index);

 protected:
  void KeyDown(uint16_t& key, ShiftState shift) override;

 private:
  void Select(int index);
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

}  // namespace framix::ui

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace framix::ui {

// A list of texts, of which the user may select several (MultiSelect, set before the real
// window is made) or one.
// Items change in one go: SetItems replaces them all and AddItems appends, each with one
// update of the real list however many items it brings, so a list of thousands stays quick.
// Event contract: OnSelect runs when the user changes the selection (mouse or keys); code
// that selects (SetSelected, ClearSelection) and item changes run nothing. Items that go
// take their selection with them.
class ListBox : public Control {
 public:
  ListBox() : Control(ControlKind::ListBox) { SetTabStop(true); }
  int ItemHeight = 13;  // at 96 DPI; the real list scales it to its window's DPI
  bool MultiSelect = false;
  std::function<void()> OnSelect;

  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void AddItems(const std::vector<std::string>& items);
  void Clear() { SetItems({}); }
  size_t Count() const { return items_.size(); }

  // The selected items' indexes, in order.
  std::vector<size_t> Selected() const;
  bool IsSelected(size_t index) const { return index < selected_.size() && selected_[index]; }
  // Selects or deselects one item; without MultiSelect, selecting one deselects the rest.
  void SetSelected(size_t index, bool selected);
  void ClearSelection();
  // Shows this item, scrolling the list when it is out of sight.
  void ShowItem(size_t index);
  size_t ShownItem() const { return shown_; }

  // The user's selection, as the real list reports it: exactly these items.
  void UserSelect(const std::vector<size_t>& indexes);

  bool CanFocus() const override { return true; }

 private:
  std::vector<std::string> items_;
  std::vector<bool> selected_;
  size_t shown_ = 0;
};

}  // namespace framix::ui

/*
 * Holds a list's items and the selected index. SetItems and SetItemIndex change state without
 * events. Select, UserSelect and the navigation keys also fire OnChange.
 */
#include "ui/combo_box.h"

#include "ui/application.h"
#include "ui/event.h"

namespace framix::ui {

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // New items always clear the selection.
  itemIndex_ = -1;
  Changed(Prop::Items);
}

void ComboBox::SetItem(int index, const std::string& text) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_[static_cast<size_t>(index)] = text;
  Changed(Prop::Items);
}

void ComboBox::SetItemIndex(int index) {
  // An index out of range becomes -1; for example, 5 with three items selects nothing.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed(Prop::ItemIndex);
}

void ComboBox::Select(int index) {
  // Unlike SetItemIndex, Select fires OnChange even when the index is already selected.
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  SetItemIndex(index);
  Fire(OnChange);
}

void ComboBox::UserSelect(int index) {
  if (!Enabled()) return;
  // A disabled box ignores the user; errors from OnChange go to the error box through Dispatch.
  App().Dispatch([&] { Select(index); });
}

void ComboBox::KeyDown(uint16_t& key, ShiftState shift) {
  Control::KeyDown(key, shift);
  const int last = static_cast<int>(items_.size()) - 1;
  int to = -2;
  switch (key) {
    case keys::Up:
    case keys::Left:
      // With no selection (-1) or at the first item, Up and Left go to item 0.
      to = itemIndex_ > 0 ? itemIndex_ - 1 : 0;
      break;
    case keys::Down:
    case keys::Right:
      // With an empty list, last is -1 and so is the target, so nothing is selected.
      to = itemIndex_ < last ? itemIndex_ + 1 : last;
      break;
    case keys::Home:
      to = 0;
      break;
    case keys::End:
      to = last;
      break;
    default:
      return;
  }
  // Navigation keys are consumed even when the selection does not move.
  key = 0;
  // Example: three items with index 2 selected; Down targets 2, which equals the current index, so
  // OnChange does not run.
  if (to >= 0 && to != itemIndex_) Select(to);
}

}  // namespace framix::ui

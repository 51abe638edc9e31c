/*
 * Keeps items_ and selected_ the same length. Each change of items, selection or scroll position
 * reports itself through Changed so the real list can update. Only UserSelect runs OnSelect,
 * through App().Dispatch.
 */
#include "ui/list_box.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/event.h"

namespace framix::ui {

void ListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Old indexes no longer name the same texts, so every item starts deselected and the list shows
  // the first one.
  selected_.assign(items_.size(), false);
  shown_ = 0;
  Changed(Prop::Items);
}

void ListBox::AddItems(const std::vector<std::string>& items) {
  if (items.empty()) return;
  items_.insert(items_.end(), items.begin(), items.end());
  // New items are appended deselected, and the existing selection keeps its indexes.
  selected_.resize(items_.size(), false);
  Changed(Prop::ItemsAdded);
}

std::vector<size_t> ListBox::Selected() const {
  std::vector<size_t> indexes;
  for (size_t i = 0; i < selected_.size(); ++i)
    if (selected_[i]) indexes.push_back(i);
  return indexes;
}

void ListBox::SetSelected(size_t index, bool selected) {
  if (index >= items_.size() || selected_[index] == selected) return;
  // For example, with item 2 selected and no MultiSelect, SetSelected(5, true) leaves only item 5
  // selected.
  if (selected && !MultiSelect) selected_.assign(items_.size(), false);
  selected_[index] = selected;
  Changed(Prop::Selection);
}

void ListBox::ClearSelection() {
  // When nothing is selected, no update is reported.
  if (std::find(selected_.begin(), selected_.end(), true) == selected_.end()) return;
  selected_.assign(items_.size(), false);
  Changed(Prop::Selection);
}

void ListBox::ShowItem(size_t index) {
  if (index >= items_.size()) return;
  shown_ = index;
  Changed(Prop::Position);
}

void ListBox::UserSelect(const std::vector<size_t>& indexes) {
  // Builds the selection from scratch and skips out-of-range indexes. Without MultiSelect only the
  // first valid index counts: {9, 1, 2} on five items selects item 1 alone.
  std::vector<bool> chosen(items_.size(), false);
  for (const size_t i : indexes)
    if (i < chosen.size()) {
      chosen[i] = true;
      if (!MultiSelect) break;
    }
  // The same selection as now runs no OnSelect.
  if (chosen == selected_) return;
  selected_ = std::move(chosen);
  App().Dispatch([&] { Fire(OnSelect); });
}

}  // namespace framix::ui

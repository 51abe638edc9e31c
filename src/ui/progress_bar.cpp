/*
 * Keeps Position within 0..Max and reports only real changes through Changed.
 */
#include "ui/progress_bar.h"

#include <algorithm>

namespace framix::ui {

void ProgressBar::SetMax(int max) {
  max = std::max(max, 1);
  if (max == max_) return;
  max_ = max;
  Changed(Prop::Range);
  // For example, position 80 after SetMax(50) becomes 50.
  SetPosition(position_);
}

void ProgressBar::SetPosition(int position) {
  position = std::clamp(position, 0, max_);
  if (position == position_) return;
  position_ = position;
  Changed(Prop::Position);
}

}  // namespace framix::ui

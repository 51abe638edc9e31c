#pragma once

#include "ui/control.h"

namespace framix::ui {

// A bar that shows how far a job has come: Position within 0..Max. The position is
// clamped into the range, and a range that shrinks below it brings it along. The user
// cannot change it, so there is no event.
class ProgressBar : public Control {
 public:
  ProgressBar() : Control(ControlKind::ProgressBar) {}

  int Max() const { return max_; }
  int Position() const { return position_; }
  // A maximum below 1 is taken as 1, so the bar always has a range to show.
  void SetMax(int max);
  void SetPosition(int position);

 private:
  int max_ = 100, position_ = 0;
};

}  // namespace framix::ui

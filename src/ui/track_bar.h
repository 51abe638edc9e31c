#pragma once

#include <functional>

#include "ui/control.h"

namespace framix::ui {

// A slider over Min..Max. The position is always clamped into the range.
// Event contract: OnChange runs on every change of the position: by code (SetPosition,
// or a range change that moves it), by the user dragging, or by the keys: Left/Up and
// Right/Down step by LineSize, Page Up/Page Down by PageSize, Home/End go to the ends.
// Setting the position it already has runs nothing. (The Win32 control notifies only the
// user's moves; this one does not make that difference.)
class TrackBar : public Control {
 public:
  TrackBar() : Control(ControlKind::TrackBar) { SetTabStop(true); }

  std::function<void()> OnChange;
  int Frequency = 1;
  int ThumbLength = 20;  // at 96 DPI; the real slider scales it to its window's DPI
  bool TicksOnTop = false;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  int LineSize() const { return lineSize_; }
  int PageSize() const { return pageSize_; }
  void SetRange(int min, int max);
  void SetPosition(int position);
  void SetLineSize(int size);
  void SetPageSize(int size);

  bool CanFocus() const override { return true; }
  // The user dragged the thumb (or the control moved it) to this position.
  void UserSetPosition(int position);

 protected:
  void KeyDown(uint16_t& key, ShiftState shift) override;

 private:
  int min_ = 0, max_ = 10, position_ = 0, lineSize_ = 1, pageSize_ = 2;
};

enum class ScrollCode : uint8_t { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Track };

// A scroll bar whose Min is 0.
// Rules: Max may not be set below PageSize (an error: set PageSize to 0 first); a
// PageSize greater than Max is not applied and the bar keeps the one it had; Position is
// clamped to 0..Max; the user moves the thumb within 0..Max - PageSize + 1 (0..Max when
// PageSize is 0), by SmallChange for the arrows and LargeChange for the page areas.
// Event contract: OnChange runs on every change of the position, by code or by the user;
// enabling, disabling and range changes that leave the position alone run nothing.
enum class BarAxis : uint8_t { Horizontal, Vertical };

class ScrollBar : public Control {
 public:
  explicit ScrollBar(BarAxis axis = BarAxis::Horizontal)
      : Control(ControlKind::ScrollBar), vertical_(axis == BarAxis::Vertical) {
    SetTabStop(true);
  }

  std::function<void()> OnChange;
  int SmallChange = 1;
  int LargeChange = 1;

  bool Vertical() const { return vertical_; }
  int Max() const { return max_; }
  int PageSize() const { return pageSize_; }
  int Position() const { return position_; }
  void SetMax(int max);
  void SetPageSize(int pageSize);
  void SetPosition(int position);
  // The highest position the user can reach.
  int UserMax() const;

  bool CanFocus() const override { return true; }
  void UserScroll(ScrollCode code, int trackPosition = 0);

 protected:
  void KeyDown(uint16_t& key, ShiftState shift) override;

 private:
  void Scroll(ScrollCode code, int trackPosition);
  bool vertical_;
  int max_ = 100, pageSize_ = 0, position_ = 0;
};

}  // namespace framix::ui

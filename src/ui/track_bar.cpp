/*
 * Keeps a slider's and a scroll bar's position inside their ranges and turns keys and user
 * requests into moves. Each setter returns early when the value is unchanged, otherwise announces
 * it through Changed; only an actual move of the position also fires OnChange. Range changes end
 * by reapplying the current position, so a range that no longer holds it moves it and fires
 * OnChange. User entry points do nothing while disabled and run the change through App().Dispatch.
 */
#include "ui/track_bar.h"

#include <algorithm>
#include <stdexcept>

#include "ui/application.h"
#include "ui/event.h"

namespace framix::ui {

void TrackBar::SetRange(int min, int max) {
  if (max < min) throw std::invalid_argument("Track bar range is empty");
  if (min == min_ && max == max_) return;
  min_ = min;
  max_ = max;
  Changed(Prop::Range);
  // Reclamps the old position: at position 8 in 0..10, SetRange(0, 5) moves it to 5 and fires
  // OnChange after the range notice.
  SetPosition(position_);
}

void TrackBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  Changed(Prop::Position);
  Fire(OnChange);
}

void TrackBar::SetLineSize(int size) {
  if (size == lineSize_) return;
  lineSize_ = size;
  Changed(Prop::Range);
}

void TrackBar::SetPageSize(int size) {
  if (size == pageSize_) return;
  pageSize_ = size;
  Changed(Prop::Range);
}

void TrackBar::UserSetPosition(int position) {
  if (!Enabled()) return;
  App().Dispatch([&] { SetPosition(position); });
}

void TrackBar::KeyDown(uint16_t& key, ShiftState shift) {
  Control::KeyDown(key, shift);
  int to;
  // A key that Control::KeyDown zeroed matches no case and is left alone; a handled key is zeroed
  // so nothing else acts on it.
  switch (key) {
    case keys::Left: case keys::Up: to = position_ - lineSize_; break;
    case keys::Right: case keys::Down: to = position_ + lineSize_; break;
    case keys::Prior: to = position_ - pageSize_; break;
    case keys::Next: to = position_ + pageSize_; break;
    case keys::Home: to = min_; break;
    case keys::End: to = max_; break;
    default: return;
  }
  key = 0;
  SetPosition(to);
}

void ScrollBar::SetMax(int max) {
  if (max < pageSize_ || max < 0) throw std::out_of_range("Scroll bar property out of range");
  if (max == max_) return;
  max_ = max;
  Changed(Prop::Range);
  SetPosition(position_);
}

void ScrollBar::SetPageSize(int pageSize) {
  // A negative size is dropped silently as well.
  if (pageSize == pageSize_ || pageSize > max_ || pageSize < 0) return;
  pageSize_ = pageSize;
  Changed(Prop::Range);
}

void ScrollBar::SetPosition(int position) {
  position = std::clamp(position, 0, max_);
  if (position == position_) return;
  position_ = position;
  Changed(Prop::Position);
  Fire(OnChange);
}

int ScrollBar::UserMax() const {
  // With Max 100 and PageSize 10 the user reaches 91, so the last page covers 91..100.
  return pageSize_ > 0 ? max_ - pageSize_ + 1 : max_;
}

void ScrollBar::Scroll(ScrollCode code, int trackPosition) {
  int to = position_;
  switch (code) {
    case ScrollCode::LineUp: to -= SmallChange; break;
    case ScrollCode::LineDown: to += SmallChange; break;
    case ScrollCode::PageUp: to -= LargeChange; break;
    case ScrollCode::PageDown: to += LargeChange; break;
    case ScrollCode::Top: to = 0; break;
    case ScrollCode::Bottom: to = UserMax(); break;
    case ScrollCode::Track: to = trackPosition; break;
  }
  // Code may have put the thumb beyond the user's reach; a step down must not pull it back.
  int highest = UserMax();
  // Example: Max 100, PageSize 10, position 95 set by code; LineDown gives 96 but stops at 95,
  // while LineUp jumps to 91.
  if (code == ScrollCode::LineDown || code == ScrollCode::PageDown)
    highest = std::max(highest, position_);
  SetPosition(std::clamp(to, 0, highest));
}

void ScrollBar::UserScroll(ScrollCode code, int trackPosition) {
  if (!Enabled()) return;
  App().Dispatch([&] { Scroll(code, trackPosition); });
}

void ScrollBar::KeyDown(uint16_t& key, ShiftState shift) {
  Control::KeyDown(key, shift);
  ScrollCode code;
  switch (key) {
    case keys::Left: case keys::Up: code = ScrollCode::LineUp; break;
    case keys::Right: case keys::Down: code = ScrollCode::LineDown; break;
    case keys::Prior: code = ScrollCode::PageUp; break;
    case keys::Next: code = ScrollCode::PageDown; break;
    case keys::Home: code = ScrollCode::Top; break;
    case keys::End: code = ScrollCode::Bottom; break;
    default: return;
  }
  key = 0;
  Scroll(code, 0);
}

}  // namespace framix::ui

#pragma once

#include <optional>

namespace framix::view {

// One axis of the view along its scroll bar, as plain numbers: the photo's extent in photo
// pixels, the view's in box pixels, the zoom. The view and its bars follow these rules; the
// bar's positions are its own integers.

// The bar's range for the visible region: its maximum from the bar's length (less its two
// arrows and a pixel), and its page for the visible share of the photo.
struct BarRange {
  int max = 0, page = 0;
};
BarRange BarRangeFor(int barLength, int arrows, double photoExtent, int viewExtent, double zoom);

// The bar's position for the region's centre, with the page the bar took (a bar takes no
// page larger than its maximum).
int BarPositionFor(double photoExtent, int viewExtent, double zoom, double center, int max,
                   int page);

// The region's centre for a position of a bar whose maximum and page are these: the
// scrollable extent in as many steps as the bar has positions.
double CenterAtPosition(double photoExtent, int viewExtent, double zoom, int position, int max,
                        int page);

// A turn of the wheel on an axis: `owed` photo pixels not yet scrolled (parts of a notch
// add up), a notch scrolling `share` of the visible region. The position the bar goes to,
// or none where the turn does not yet reach the next position (owed keeps it) or the
// region is at its end that way (owed is dropped).
struct WheelScroll {
  std::optional<int> position;
  double owed = 0;
};
WheelScroll ScrollByWheel(double owed, int delta, int notch, double share, double photoExtent,
                          int viewExtent, double zoom, double center, int max, int page,
                          int lastPosition);

}  // namespace framix::view

#include "view/scrolling.h"

#include <algorithm>
#include <cstdint>

#include "format/number_format.h"

namespace framix::view {

using format::Round;

BarRange BarRangeFor(int barLength, int arrows, double photoExtent, int viewExtent, double zoom) {
  const int max = std::max(0, barLength - arrows);
  return {max, static_cast<int>(Round(viewExtent / zoom * (max + 1) / photoExtent))};
}

int BarPositionFor(double photoExtent, int viewExtent, double zoom, double center, int max,
                   int page) {
  const double visible = viewExtent / zoom;
  // One more than the divisor CenterAtPosition uses. Both stay as they are: users' saved
  // crops were framed on views placed by them to the pixel.
  return static_cast<int>(
      Round((center - visible / 2) / (photoExtent - visible) * (max - page + 2)));
}

double CenterAtPosition(double photoExtent, int viewExtent, double zoom, int position, int max,
                        int page) {
  const double visible = viewExtent / zoom;
  return (photoExtent - visible) * position / (max - page + 1) + visible / 2;
}

WheelScroll ScrollByWheel(double owed, int delta, int notch, double share, double photoExtent,
                          int viewExtent, double zoom, double center, int max, int page,
                          int lastPosition) {
  const double visible = viewExtent / zoom;
  const int steps = max - page + 1;
  auto centerAt = [&](int position) {
    return CenterAtPosition(photoExtent, viewExtent, zoom, position, max, page);
  };
  owed += delta * visible * share / notch;
  if ((owed < 0 && center <= centerAt(0)) || (owed > 0 && center >= centerAt(lastPosition)))
    return {std::nullopt, 0};  // at the end: nothing is left to scroll that way
  const int position = static_cast<int>(std::clamp<int64_t>(
      Round((center + owed - visible / 2) * steps / (photoExtent - visible)), 0, lastPosition));
  // Less than a position so far: kept for the next turn.
  if ((centerAt(position) - center) * owed <= 0) return {std::nullopt, owed};
  return {position, owed};
}

}  // namespace framix::view

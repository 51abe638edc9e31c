#pragma once

#include <cstdint>

#include "ui/types.h"

namespace framix::ui {

// Layouts are written in pixels at 96 dots per inch, the 100 % scale of Windows; a window
// on a screen of another scale places them at its own DPI.
inline constexpr int kDesignDpi = 96;

// A length or coordinate of the 96-DPI layout at this DPI, as MulDiv(value, dpi, 96)
// rounds it: to the nearest pixel, halves away from zero.
constexpr int ScaleForDpi(int value, int dpi) {
  const int64_t product = int64_t{value} * dpi;
  const int64_t half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi
                                       : -((-product + half) / kDesignDpi));
}

// A rectangle of the 96-DPI layout at this DPI. Its edges are scaled, not its size, so
// controls that touch in the layout touch at every DPI and none that stand apart overlap.
constexpr Rect ScaleForDpi(const Rect& r, int dpi) {
  const int left = ScaleForDpi(r.left, dpi), top = ScaleForDpi(r.top, dpi);
  return {left, top, ScaleForDpi(r.Right(), dpi) - left, ScaleForDpi(r.Bottom(), dpi) - top};
}

}  // namespace framix::ui

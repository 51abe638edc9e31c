#pragma once

#include <cstdint>

namespace framix::geometry {

// A rectangle in paint-box pixels: two corners, both included, in any order.
struct ViewRectangle {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const ViewRectangle&, const ViewRectangle&) = default;
};

// A rectangle in photo pixels, unrounded: two corners, both included.
struct PhotoRectangle {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const PhotoRectangle&, const PhotoRectangle&) = default;
};

// The photo's size in pixels.
struct PixelSize {
  int Width = 0, Height = 0;
};

}  // namespace framix::geometry

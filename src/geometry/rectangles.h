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

// Whole photo pixels, both edges included, in order: what a save cuts.
struct PixelRect {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;

  int64_t Width() const { return Right - Left + 1; }
  int64_t Height() const { return Bottom - Top + 1; }
  PhotoRectangle InPhoto() const {
    return {static_cast<double>(Left), static_cast<double>(Top), static_cast<double>(Right),
            static_cast<double>(Bottom)};
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace framix::geometry

#pragma once

#include <cstdint>

namespace framix::geometry {

// Which part of the photo is visible, at which scale, and where it sits in the paint
// box. Photo coordinates are 64-bit floats; paint-box pixels are integers.
struct ViewTransform {
  double Zoom = 0;  // view pixels per photo pixel
  int32_t ViewWidth = 0;
  int32_t ViewHeight = 0;
  int32_t ViewOffsetX = 0;  // margins of the view inside the paint box
  int32_t ViewOffsetY = 0;
  double ViewCenterX = 0;  // photo point at the centre of the visible region
  double ViewCenterY = 0;
  double ViewLeft = 0;  // photo point at the view's top left corner
  double ViewTop = 0;

  int32_t PhotoToBoxX(double px) const;
  int32_t PhotoToBoxY(double py) const;
  double BoxToPhotoX(int32_t x) const { return (x - ViewOffsetX) / Zoom + ViewLeft; }
  double BoxToPhotoY(int32_t y) const { return (y - ViewOffsetY) / Zoom + ViewTop; }

  // The photo rectangle that the view bitmap shows: the origin rounded to whole pixels
  // (up to half a pixel off the unrounded mapping) and the visible extent.
  struct SourceRect {
    int64_t x, y, width, height;
  };
  SourceRect Source() const;
};

}  // namespace framix::geometry

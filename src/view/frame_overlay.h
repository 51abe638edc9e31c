#pragma once

#include "geometry/rectangles.h"
#include "image/bitmap.h"

namespace framix::view {

// The crop frame as the view draws it: its corners on the paint box, in any order, and
// whether the proportion lock leaves it only the corner handles.
struct FrameOverlay {
  geometry::ViewRectangle Rect;
  bool Locked = false;
};

// The sizes the overlay is drawn at, in the window's pixels: a handle's half side (about
// its point) and the pen of the handles and the outline.
struct OverlayStyle {
  int handleHalf = 3;
  int pen = 1;
};

// Makes composed the view with the frame over it: the veil outside the frame, the handles
// where the frame's hit test has them, and the dash-dot outline last. The view bitmap lies
// at (offsetX, offsetY) on the paint box, where the frame's coordinates are.
void DrawFrameOverlay(const image::Bitmap& view, image::Bitmap& composed, const FrameOverlay& frame,
                      int offsetX, int offsetY, OverlayStyle style);

}  // namespace framix::view

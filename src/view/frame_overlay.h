#pragma once

#include <vector>

#include "geometry/rectangles.h"
#include "image/bitmap.h"
#include "image/overlay.h"

namespace framix::view {

// The lines drawn inside the frame to compose by, which the G key goes through in turn.
enum class Guide : uint8_t { None, Thirds, Golden, Diagonals, Centre };

// The crop frame as the view draws it: its corners on the paint box, in any order, whether
// the proportion lock leaves it only the corner handles, its guide lines, and whether the
// requested size is a passport photo's (35 x 45 mm), whose head and eye bands are drawn.
struct FrameOverlay {
  geometry::ViewRectangle Rect;
  bool Locked = false;
  Guide Guides = Guide::None;
  bool Passport = false;
};

// The sizes the overlay is drawn at, in the window's pixels: a handle's half side (about
// its point) and the pen of the handles, the outline and the guides.
struct OverlayStyle {
  int handleHalf = 3;
  int pen = 1;
};

// One straight guide line, both ends included, in the composed bitmap's pixels.
struct GuideLine {
  int x0, y0, x1, y1;
};
// The guide lines of a frame whose outline covers opening (composed bitmap pixels, GDI's
// convention), drawn inside the outline's pen.
std::vector<GuideLine> GuideLines(const image::Corners& opening, Guide guides, bool passport,
                                  int pen);

// Makes composed the view with the frame over it: the veil outside the frame, the guides,
// the handles where the frame's hit test has them, and the dash-dot outline last. The view
// bitmap lies at (offsetX, offsetY) on the paint box, where the frame's coordinates are.
void DrawFrameOverlay(const image::Bitmap& view, image::Bitmap& composed, const FrameOverlay& frame,
                      int offsetX, int offsetY, OverlayStyle style);

// The same drawing kept to clip (composed bitmap pixels), on a composed bitmap of the view's
// size: a part composed anew, byte for byte what the whole drawing gives there.
void DrawFrameOverlayIn(const image::Bitmap& view, image::Bitmap& composed,
                        const FrameOverlay& frame, int offsetX, int offsetY, OverlayStyle style,
                        const image::Corners& clip);

// The parts of the composed bitmap that differ between the overlays of two frames: where the
// veil changes, and where either frame's outline, handles and guides are. Composing them
// anew turns the picture of the one into the picture of the other.
std::vector<image::Corners> ChangedParts(const FrameOverlay& before, const FrameOverlay& after,
                                         int offsetX, int offsetY, OverlayStyle style);

}  // namespace framix::view

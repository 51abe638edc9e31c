#include "view/frame_overlay.h"

#include "crop/frame_hit_test.h"
#include "image/overlay.h"

namespace framix::view {
namespace {

constexpr image::Colour kHandlePen{0x80, 0x80, 0x80};
constexpr image::Colour kOutlinePen{0x80, 0x80, 0x80};

}  // namespace

void DrawFrameOverlay(const image::Bitmap& view, image::Bitmap& composed, const FrameOverlay& frame,
                      int offsetX, int offsetY, OverlayStyle style) {
  const geometry::ViewRectangle& r = frame.Rect;
  const image::Corners outline{r.Left - offsetX, r.Top - offsetY, r.Right - offsetX + 1,
                               r.Bottom - offsetY + 1};
  image::CopyVeiled(view, composed, outline);
  const int half = style.handleHalf;
  for (const ViewPoint& p : HandlePoints(r, frame.Locked)) {
    const int x = static_cast<int>(p.X) - offsetX, y = static_cast<int>(p.Y) - offsetY;
    image::DrawHollowRect(composed, {x - half, y - half, x + half + 1, y + half + 1}, kHandlePen,
                          style.pen);
  }
  image::DrawXorDashDotRect(composed, outline, kOutlinePen, style.pen);
}

}  // namespace framix::view

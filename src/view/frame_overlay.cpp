#include "view/frame_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "crop/frame_hit_test.h"

namespace framix::view {
namespace {

constexpr image::Colour kHandlePen{0x80, 0x80, 0x80};
constexpr image::Colour kOutlinePen{0x80, 0x80, 0x80};
constexpr image::Colour kGuidePen{0x80, 0x80, 0x80};

// The lines of the golden ratio: 1 / phi^2 and 1 / phi of the side.
constexpr double kGoldenNear = 0.3819660112501051, kGoldenFar = 0.6180339887498949;
// A passport photo of 35 x 45 mm (ICAO Doc 9303, ISO/IEC 19794-5), in mm below its top edge:
// the crown between 3 and 5 and the chin between 37 and 39, so the head (chin to crown) is
// 32 to 36 mm high and about centred; the eyes 50 to 70 % of the height above the bottom.
constexpr double kPassportHeight = 45;
constexpr double kPassportLines[] = {3, 5, 13.5, 22.5, 37, 39};
// Rows of a slanting guide line are marked changed in runs of this many.
constexpr int kSlantRun = 32;

struct Box {  // GDI's convention: right and bottom excluded
  int64_t l, t, r, b;
  bool Empty() const { return l >= r || t >= b; }
  image::Corners Corners() const {
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
  }
};

Box Normalised(const image::Corners& c) {
  return {std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)};
}

image::Corners Opening(const FrameOverlay& frame, int offsetX, int offsetY) {
  const geometry::ViewRectangle& r = frame.Rect;
  return {r.Left - offsetX, r.Top - offsetY, r.Right - offsetX + 1, r.Bottom - offsetY + 1};
}

image::Corners HandleSquare(const ViewPoint& p, int offsetX, int offsetY, int half) {
  const int x = static_cast<int>(p.X) - offsetX, y = static_cast<int>(p.Y) - offsetY;
  return {x - half, y - half, x + half + 1, y + half + 1};
}

// The four bands of an outline of pen pixels inside box.
void AddOutline(std::vector<image::Corners>& parts, const Box& box, int pen) {
  if (box.Empty()) return;
  parts.push_back(Box{box.l, box.t, box.r, box.t + pen}.Corners());
  parts.push_back(Box{box.l, box.b - pen, box.r, box.b}.Corners());
  parts.push_back(Box{box.l, box.t, box.l + pen, box.b}.Corners());
  parts.push_back(Box{box.r - pen, box.t, box.r, box.b}.Corners());
}

// What of a lies outside b, as up to four boxes.
void AddDifference(std::vector<image::Corners>& parts, const Box& a, const Box& b) {
  if (a.Empty()) return;
  if (b.Empty() || a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t) {
    parts.push_back(a.Corners());
    return;
  }
  if (a.t < b.t) parts.push_back(Box{a.l, a.t, a.r, b.t}.Corners());
  if (b.b < a.b) parts.push_back(Box{a.l, b.b, a.r, a.b}.Corners());
  const int64_t top = std::max(a.t, b.t), bottom = std::min(a.b, b.b);
  if (a.l < b.l) parts.push_back(Box{a.l, top, b.l, bottom}.Corners());
  if (b.r < a.r) parts.push_back(Box{b.r, top, a.r, bottom}.Corners());
}

void AddLine(std::vector<image::Corners>& parts, const GuideLine& g, int pen) {
  const int64_t dx = std::abs(int64_t{g.x1} - g.x0), dy = std::abs(int64_t{g.y1} - g.y0);
  const bool steep = dy > dx;
  if (g.x0 == g.x1 || g.y0 == g.y1) {
    parts.push_back(Box{std::min(g.x0, g.x1), std::min(g.y0, g.y1),
                        std::max(g.x0, g.x1) + (steep ? pen : 1),
                        std::max(g.y0, g.y1) + (steep ? 1 : pen)}
                        .Corners());
    return;
  }
  // A slanting line in runs of rows, each as wide as the line goes in them, a pixel to spare.
  const int64_t top = std::min(g.y0, g.y1), bottom = std::max(g.y0, g.y1);
  for (int64_t y = top; y <= bottom; y += kSlantRun) {
    const int64_t y1 = std::min(y + kSlantRun, bottom + 1);
    auto xAt = [&](int64_t row) {
      return g.x0 + static_cast<double>(g.x1 - g.x0) * static_cast<double>(row - g.y0) /
                        static_cast<double>(g.y1 - g.y0);
    };
    const double a = xAt(y), b = xAt(y1 - 1);
    parts.push_back(Box{static_cast<int64_t>(std::floor(std::min(a, b))) - 1, y - pen,
                        static_cast<int64_t>(std::ceil(std::max(a, b))) + 2 + pen, y1 + pen}
                        .Corners());
  }
}

// What composing and presenting a part costs, in pixels' worth: its pixels, a row's setting
// out, and the part's own (the drawing's walk over the frame's decorations, a blit).
int64_t PartCost(const Box& b) {
  constexpr int64_t kRowCost = 16, kPartCost = 512;
  return (b.r - b.l) * (b.b - b.t) + kRowCost * (b.b - b.t) + kPartCost;
}

// Parts close together taken as one where that costs less than both: an outline's side
// beside the strip the frame left and the side it moved to, a guide beside its old place.
void Coalesce(std::vector<image::Corners>& parts) {
  std::vector<Box> boxes;
  for (const image::Corners& c : parts) {
    const Box b = Normalised(c);
    if (!b.Empty()) boxes.push_back(b);
  }
  // Until no two merge: a part that grew may take in one it passed over.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size();) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        const Box both{std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r),
                       std::max(a.b, b.b)};
        if (PartCost(both) <= PartCost(a) + PartCost(b)) {
          boxes[i] = both;
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        } else {
          ++j;
        }
      }
    }
  }
  parts.clear();
  for (const Box& b : boxes) parts.push_back(b.Corners());
}

// Every part a frame's drawing covers: its outline, handles and guides.
void AddDrawing(std::vector<image::Corners>& parts, const FrameOverlay& frame, int offsetX,
                int offsetY, OverlayStyle style) {
  const image::Corners opening = Opening(frame, offsetX, offsetY);
  AddOutline(parts, Normalised(opening), style.pen);
  for (const ViewPoint& p : HandlePoints(frame.Rect, frame.Locked))
    parts.push_back(HandleSquare(p, offsetX, offsetY, style.handleHalf));
  for (const GuideLine& g : GuideLines(opening, frame.Guides, frame.Passport, style.pen))
    AddLine(parts, g, style.pen);
}

}  // namespace

std::vector<GuideLine> GuideLines(const image::Corners& opening, Guide guides, bool passport,
                                  int pen) {
  const Box box = Normalised(opening);
  // Inside the outline's pen.
  const int l = static_cast<int>(box.l) + pen, t = static_cast<int>(box.t) + pen;
  const int r = static_cast<int>(box.r) - pen - 1, b = static_cast<int>(box.b) - pen - 1;
  std::vector<GuideLine> lines;
  if (r < l || b < t) return lines;
  const double w = static_cast<double>(box.r - box.l), h = static_cast<double>(box.b - box.t);
  auto across = [&](double share) {
    const int y = static_cast<int>(box.t + std::lround(h * share));
    if (y >= t && y <= b) lines.push_back({l, y, r, y});
  };
  auto down = [&](double share) {
    const int x = static_cast<int>(box.l + std::lround(w * share));
    if (x >= l && x <= r) lines.push_back({x, t, x, b});
  };
  switch (guides) {
    case Guide::None:
      break;
    case Guide::Thirds:
      down(1.0 / 3), down(2.0 / 3), across(1.0 / 3), across(2.0 / 3);
      break;
    case Guide::Golden:
      down(kGoldenNear), down(kGoldenFar), across(kGoldenNear), across(kGoldenFar);
      break;
    case Guide::Diagonals:
      lines.push_back({l, t, r, b});
      lines.push_back({r, t, l, b});
      break;
    case Guide::Centre:
      down(0.5), across(0.5);
      break;
  }
  if (passport) {
    for (const double mm : kPassportLines) across(mm / kPassportHeight);
  }
  return lines;
}

namespace {

// The guides, the handles and the outline over the veiled view, in that order, kept to clip.
void DrawDecorations(image::Bitmap& composed, const FrameOverlay& frame, int offsetX, int offsetY,
                     OverlayStyle style, const image::Corners& clip) {
  if (composed.Format() != image::PixelFormat::Bgr24) return;
  const image::Corners opening = Opening(frame, offsetX, offsetY);
  for (const GuideLine& g : GuideLines(opening, frame.Guides, frame.Passport, style.pen))
    image::DrawXorLine(composed, g.x0, g.y0, g.x1, g.y1, kGuidePen, style.pen, clip);
  for (const ViewPoint& p : HandlePoints(frame.Rect, frame.Locked)) {
    image::DrawHollowRect(composed, HandleSquare(p, offsetX, offsetY, style.handleHalf), kHandlePen,
                          style.pen, clip);
  }
  image::DrawXorDashDotRect(composed, opening, kOutlinePen, style.pen, clip);
}

}  // namespace

void DrawFrameOverlayIn(const image::Bitmap& view, image::Bitmap& composed,
                        const FrameOverlay& frame, int offsetX, int offsetY, OverlayStyle style,
                        const image::Corners& clip) {
  image::CopyVeiledIn(view, composed, Opening(frame, offsetX, offsetY), clip);
  DrawDecorations(composed, frame, offsetX, offsetY, style, clip);
}

void DrawFrameOverlay(const image::Bitmap& view, image::Bitmap& composed, const FrameOverlay& frame,
                      int offsetX, int offsetY, OverlayStyle style) {
  image::CopyVeiled(view, composed, Opening(frame, offsetX, offsetY));
  DrawDecorations(composed, frame, offsetX, offsetY, style,
                  {0, 0, composed.Width(), composed.Height()});
}

std::vector<image::Corners> ChangedParts(const FrameOverlay& before, const FrameOverlay& after,
                                         int offsetX, int offsetY, OverlayStyle style) {
  std::vector<image::Corners> parts;
  const Box was = Normalised(Opening(before, offsetX, offsetY));
  const Box is = Normalised(Opening(after, offsetX, offsetY));
  AddDifference(parts, was, is);
  AddDifference(parts, is, was);
  AddDrawing(parts, before, offsetX, offsetY, style);
  AddDrawing(parts, after, offsetX, offsetY, style);
  Coalesce(parts);
  return parts;
}

}  // namespace framix::view

#include "crop/turned_bounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace framix {
namespace {

using geometry::PixelRect;

// The turned photo's axes on the canvas, and its centre.
struct Axes {
  double cos = 1, sin = 0;  // |cos| and |sin| of the angle
  double ux = 1, uy = 0;    // the photo's x axis turned
  double cx = 0, cy = 0;
  double halfW = 0, halfH = 0;
};

Axes AxesOf(const TurnedPhoto& t) {
  const double a = t.degrees * std::numbers::pi / 180;
  Axes x;
  x.ux = std::cos(a), x.uy = std::sin(a);
  x.cos = std::abs(x.ux), x.sin = std::abs(x.uy);
  x.cx = t.photo.Width / 2.0, x.cy = t.photo.Height / 2.0;
  x.halfW = t.photo.Width / 2.0, x.halfH = t.photo.Height / 2.0;
  return x;
}

// How far a box of these half sides reaches along the photo's two axes from its centre.
struct Reach {
  double u, v;
};
Reach ReachOf(const Axes& x, double a, double b) {
  return {a * x.cos + b * x.sin, a * x.sin + b * x.cos};
}

// Rounding of the trigonometry: a box exactly on an edge is on the photo.
constexpr double kSlack = 1e-9;

FrameSides SidesOf(const PixelRect& r) {
  return {r.Width(), r.Height()};
}

// A frame of these sides as near the canvas's centre as whole pixels let it be that covers
// only the photo: Centred's place, or, where a side's parity puts it half a pixel off the
// centre, the place half a pixel off the other way (the turned photo is symmetric about its
// centre only, not about its axes).
std::optional<PixelRect> CentredOnPhoto(const TurnedPhoto& t, FrameSides sides) {
  const PixelRect c = Centred({0, 0, t.photo.Width - 1, t.photo.Height - 1}, sides);
  const bool offX = (t.photo.Width - sides.Width) % 2 != 0;
  const bool offY = (t.photo.Height - sides.Height) % 2 != 0;
  for (int dx = 0; dx <= (offX ? 1 : 0); ++dx)
    for (int dy = 0; dy <= (offY ? 1 : 0); ++dy) {
      const PixelRect r{c.Left + dx, c.Top + dy, c.Right + dx, c.Bottom + dy};
      if (CoversOnlyPhoto(t, r)) return r;
    }
  return std::nullopt;
}

// The largest frame of the proportion placed so. The exact centre's bound is the start:
// whole pixels may round the following side down, or centre a frame of the other parity
// exactly, so a pixel or two more can still fit.
PixelRect LargestPlaced(const TurnedPhoto& t, const RequestedProportion& p) {
  const Axes x = AxesOf(t);
  const Reach unit = ReachOf(x, p.Width / 2, p.Height / 2);
  const double scale = std::min(x.halfW / unit.u, x.halfH / unit.v);
  const bool widthLeads = p.Width >= p.Height;
  constexpr int64_t kAny = int64_t{1} << 40;
  for (int64_t lead = int64_t(std::floor(scale * (widthLeads ? p.Width : p.Height))) + 2; lead > 1;
       --lead) {
    const FrameSides sides =
        widthLeads ? LargestWithin(lead, kAny, p) : LargestWithin(kAny, lead, p);
    if (const auto placed = CentredOnPhoto(t, sides)) return *placed;
  }
  return Centred({0, 0, t.photo.Width - 1, t.photo.Height - 1}, LargestWithin(1, 1, p));
}

int64_t NearestTowardsTopLeft(double v) {
  return static_cast<int64_t>(std::floor(v + 0.5 - kSlack));
}

RequestedProportion ProportionOf(FrameSides sides) {
  return {double(sides.Width), double(sides.Height), true};
}

}  // namespace

bool CoversOnlyPhoto(const TurnedPhoto& t, const PixelRect& r) {
  const Axes x = AxesOf(t);
  const double a = (r.Right + 1 - r.Left) / 2.0, b = (r.Bottom + 1 - r.Top) / 2.0;
  const double dx = (r.Left + r.Right + 1) / 2.0 - x.cx, dy = (r.Top + r.Bottom + 1) / 2.0 - x.cy;
  const double du = dx * x.ux + dy * x.uy, dv = -dx * x.uy + dy * x.ux;
  const Reach reach = ReachOf(x, a, b);
  return std::abs(du) + reach.u <= x.halfW + kSlack && std::abs(dv) + reach.v <= x.halfH + kSlack;
}

PixelRect LargestOnTurned(const TurnedPhoto& t, const RequestedProportion& p) {
  const RequestedProportion held = p.Holds() ? p : ProportionOf({t.photo.Width, t.photo.Height});
  return LargestPlaced(t, held);
}

PixelRect OntoTurned(const TurnedPhoto& t, const PixelRect& r, const RequestedProportion& p) {
  if (CoversOnlyPhoto(t, r)) return r;
  const Axes x = AxesOf(t);
  FrameSides sides = SidesOf(r);
  const RequestedProportion held = p.Holds() ? p : ProportionOf(sides);
  const PixelRect largestRect = LargestPlaced(t, held);
  const FrameSides largest{largestRect.Width(), largestRect.Height()};
  if (sides.Width > largest.Width || sides.Height > largest.Height) sides = largest;
  for (;;) {
    // The centres a box of these sides may take form a rectangle along the photo's axes:
    // the nearest one is the centre clamped along each axis.
    const Reach reach = ReachOf(x, sides.Width / 2.0, sides.Height / 2.0);
    const double roomU = std::max(0.0, x.halfW - reach.u), roomV = std::max(0.0, x.halfH - reach.v);
    const double dx = (r.Left + r.Right + 1) / 2.0 - x.cx, dy = (r.Top + r.Bottom + 1) / 2.0 - x.cy;
    const double du = std::clamp(dx * x.ux + dy * x.uy, -roomU, roomU);
    const double dv = std::clamp(-dx * x.uy + dy * x.ux, -roomV, roomV);
    const double centreX = x.cx + du * x.ux - dv * x.uy, centreY = x.cy + du * x.uy + dv * x.ux;
    // Half way between two pixels goes towards the top left, as Centred goes.
    int64_t left = NearestTowardsTopLeft(centreX - sides.Width / 2.0);
    int64_t top = NearestTowardsTopLeft(centreY - sides.Height / 2.0);
    // Whole pixels may stick out by half of one: a step towards the centre takes it back.
    for (int tries = 0; tries < 3; ++tries) {
      const PixelRect placed{left, top, left + sides.Width - 1, top + sides.Height - 1};
      if (CoversOnlyPhoto(t, placed)) return placed;
      const double ox = left + sides.Width / 2.0 - x.cx, oy = top + sides.Height / 2.0 - x.cy;
      if (std::abs(ox) >= 0.5) left -= ox > 0 ? 1 : -1;
      if (std::abs(oy) >= 0.5) top -= oy > 0 ? 1 : -1;
    }
    if (sides.Width <= 1 && sides.Height <= 1) break;
    sides = LargestWithin(sides.Width - (held.Width >= held.Height),
                          sides.Height - (held.Width < held.Height), held);
  }
  return Centred({0, 0, t.photo.Width - 1, t.photo.Height - 1}, sides);
}

}  // namespace framix

#include "crop/proportion_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "format/number_format.h"

namespace framix {

// The following side grows with the leading one, so the search steps down from an estimate.
int64_t LongestFitting(int64_t want, int64_t room, double leadPart, double followPart) {
  int64_t lead = std::max<int64_t>(1, want);
  const double estimate = (static_cast<double>(room) + 0.5) * leadPart / followPart;
  if (estimate < static_cast<double>(lead))
    lead = std::max<int64_t>(1, static_cast<int64_t>(estimate));
  while (lead > 1 && FollowingSide(lead, leadPart, followPart) > room) --lead;
  return lead;
}

namespace {

// The sides for a leading side: the proportion's longer side leads.
FrameSides FromLead(int64_t lead, const RequestedProportion& p) {
  if (p.Width >= p.Height) return {lead, FollowingSide(lead, p.Width, p.Height)};
  return {FollowingSide(lead, p.Height, p.Width), lead};
}

// Which way a side of `size` pixels goes from the anchor towards the pointer. With the
// pointer on the anchor's own row or column: right or down, as a frame is drawn, unless only
// the other way has the room.
int64_t Direction(int64_t anchor, int64_t pointer, int64_t size, int64_t extent) {
  if (pointer != anchor) return pointer > anchor ? 1 : -1;
  const int64_t forward = extent - anchor, backward = anchor + 1;
  return size <= forward || forward >= backward ? 1 : -1;
}

}  // namespace

bool RequestedProportion::Holds() const {
  return Locked && std::isfinite(Width) && std::isfinite(Height) && Width > 0 && Height > 0;
}

int64_t FollowingSide(int64_t lead, double leadPart, double followPart) {
  return std::max<int64_t>(1, format::Round(static_cast<double>(lead) * followPart / leadPart));
}

bool HasProportion(FrameSides sides, const RequestedProportion& p) {
  return FollowingSide(sides.Width, p.Width, p.Height) == sides.Height ||
         FollowingSide(sides.Height, p.Height, p.Width) == sides.Width;
}

FrameSides LargestWithin(int64_t maxWidth, int64_t maxHeight, const RequestedProportion& p) {
  maxWidth = std::max<int64_t>(1, maxWidth);
  maxHeight = std::max<int64_t>(1, maxHeight);
  // The longer side leads, so the shorter one, rounded, never needs more than one pixel
  // for the longer one's first: the search always ends on a frame that fits.
  if (p.Width >= p.Height)
    return FromLead(LongestFitting(maxWidth, maxHeight, p.Width, p.Height), p);
  return FromLead(LongestFitting(maxHeight, maxWidth, p.Height, p.Width), p);
}

FrameSides Covering(int64_t width, int64_t height, const RequestedProportion& p) {
  width = std::max<int64_t>(1, width);
  height = std::max<int64_t>(1, height);
  const bool widthDrives =
      static_cast<long double>(width) * p.Height >= static_cast<long double>(height) * p.Width;
  const bool widthLeads = p.Width >= p.Height;
  int64_t lead = 0;
  if (widthDrives == widthLeads) {
    lead = widthDrives ? width : height;
  } else if (widthDrives) {
    lead = FollowingSide(width, p.Width, p.Height);  // the height, from the width
  } else {
    lead = FollowingSide(height, p.Height, p.Width);
  }
  return FromLead(lead, p);
}

geometry::PixelRect FitCornerToProportion(int64_t anchorX, int64_t anchorY, int64_t pointerX,
                                          int64_t pointerY, const RequestedProportion& p,
                                          geometry::PixelSize photo) {
  if (!p.Holds()) {
    return {std::min(anchorX, pointerX), std::min(anchorY, pointerY), std::max(anchorX, pointerX),
            std::max(anchorY, pointerY)};
  }
  FrameSides sides =
      Covering(std::llabs(pointerX - anchorX) + 1, std::llabs(pointerY - anchorY) + 1, p);
  const int64_t sx = Direction(anchorX, pointerX, sides.Width, photo.Width);
  const int64_t sy = Direction(anchorY, pointerY, sides.Height, photo.Height);
  const int64_t roomX = sx > 0 ? photo.Width - anchorX : anchorX + 1;
  const int64_t roomY = sy > 0 ? photo.Height - anchorY : anchorY + 1;
  if (sides.Width > roomX || sides.Height > roomY)
    sides = LargestWithin(std::min(sides.Width, roomX), std::min(sides.Height, roomY), p);
  const int64_t farX = anchorX + sx * (sides.Width - 1);
  const int64_t farY = anchorY + sy * (sides.Height - 1);
  return {std::min(anchorX, farX), std::min(anchorY, farY), std::max(anchorX, farX),
          std::max(anchorY, farY)};
}

geometry::PixelRect Centred(const geometry::PixelRect& within, FrameSides sides) {
  // Twice the centre, so that it stays whole between two pixels.
  const int64_t centreX2 = within.Left + within.Right + 1;
  const int64_t centreY2 = within.Top + within.Bottom + 1;
  const int64_t left = (centreX2 - sides.Width) / 2, top = (centreY2 - sides.Height) / 2;
  return {left, top, left + sides.Width - 1, top + sides.Height - 1};
}

geometry::PixelRect LargestCentred(const geometry::PixelRect& within,
                                   const RequestedProportion& p) {
  if (!p.Holds()) return within;
  return Centred(within, LargestWithin(within.Width(), within.Height(), p));
}

geometry::PixelRect TravelledFrame(const geometry::PixelRect& from, geometry::PixelSize fromPhoto,
                                   geometry::PixelSize toPhoto, const RequestedProportion& p,
                                   bool samePixelSize) {
  const double sx = static_cast<double>(toPhoto.Width) / fromPhoto.Width;
  const double sy = static_cast<double>(toPhoto.Height) / fromPhoto.Height;
  int64_t width = from.Width(), height = from.Height();
  if (!samePixelSize) {
    width = format::Round(static_cast<double>(width) * sx);
    height = format::Round(static_cast<double>(height) * sy);
  }
  width = std::clamp<int64_t>(width, 1, toPhoto.Width);
  height = std::clamp<int64_t>(height, 1, toPhoto.Height);
  if (p.Holds() && !HasProportion({width, height}, p)) {
    const FrameSides sides = LargestWithin(width, height, p);
    width = sides.Width, height = sides.Height;
  }
  // The centre, between pixels, on the new photo's scale.
  const double centreX = static_cast<double>(from.Left + from.Right + 1) / 2 * sx;
  const double centreY = static_cast<double>(from.Top + from.Bottom + 1) / 2 * sy;
  const int64_t left = std::clamp<int64_t>(format::Round(centreX - static_cast<double>(width) / 2),
                                           0, toPhoto.Width - width);
  const int64_t top = std::clamp<int64_t>(format::Round(centreY - static_cast<double>(height) / 2),
                                          0, toPhoto.Height - height);
  return {left, top, left + width - 1, top + height - 1};
}

}  // namespace framix

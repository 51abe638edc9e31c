#pragma once

#include <cstdint>

#include "geometry/rectangles.h"

namespace framix {

// The proportion a frame is held to: the requested output size's width and height in any
// one unit, and whether the lock is on.
struct RequestedProportion {
  double Width = 0, Height = 0;
  bool Locked = false;
  // Locked to a width and height both above 0; anything else leaves the frame free.
  bool Holds() const;
};

// A frame's width and height in whole photo pixels.
struct FrameSides {
  int64_t Width = 0, Height = 0;
  friend bool operator==(const FrameSides&, const FrameSides&) = default;
};

// Whole pixels cannot always hold a proportion exactly; the frame that comes nearest has
// the proportion's longer side as it is asked and the shorter one rounded from it (ties to
// even), at least one pixel: its error is under half a pixel on the side where half a pixel
// weighs least. Every frame the lock makes is such a frame.
int64_t FollowingSide(int64_t lead, double leadPart, double followPart);

// The longest leading side, up to want (at least 1), whose following side is at most room.
int64_t LongestFitting(int64_t want, int64_t room, double leadPart, double followPart);

// Whether the sides have the proportion: one of them is the other's following side (the
// keys move either edge, and the side they move leads).
bool HasProportion(FrameSides sides, const RequestedProportion& p);

// The largest frame of the proportion whose sides are at most maxWidth x maxHeight (both at
// least 1).
FrameSides LargestWithin(int64_t maxWidth, int64_t maxHeight, const RequestedProportion& p);

// A frame of these sides centred on the centre of `within`: half a pixel off it, towards
// the top left, where the parities differ. Within `within` when it fits there.
geometry::PixelRect Centred(const geometry::PixelRect& within, FrameSides sides);

// The largest frame of the proportion within `within`, centred as Centred places it; all
// of `within` when the proportion does not hold.
geometry::PixelRect LargestCentred(const geometry::PixelRect& within, const RequestedProportion& p);

// The frame of the proportion that a pointer spanning width x height pixels from the anchor
// asks for: it grows with the larger of the two movements, as measured against the
// proportion, so a drag straight across or straight down still makes a frame.
FrameSides Covering(int64_t width, int64_t height, const RequestedProportion& p);

// The frame a draw or a corner's resize makes: one corner on the anchor pixel, the other
// towards the pointer pixel, on a photo of the given size. Free, it spans anchor and pointer.
// Locked, it is the frame of the proportion Covering asks for, made smaller only where the
// photo ends; a pointer on the anchor's row or column grows it right or down, unless only
// the other way has the room.
geometry::PixelRect FitCornerToProportion(int64_t anchorX, int64_t anchorY, int64_t pointerX,
                                          int64_t pointerY, const RequestedProportion& p,
                                          geometry::PixelSize photo);

// The frame placed on the next photo of a series as it was on the last: about the same
// centre and of the same size relative to the photo; held to the proportion (the largest
// frame of it within that relative size) when it holds; with samePixelSize (a save without
// scaling) of the same pixel size instead, as far as the new photo has room. Always on the
// new photo.
geometry::PixelRect TravelledFrame(const geometry::PixelRect& from, geometry::PixelSize fromPhoto,
                                   geometry::PixelSize toPhoto, const RequestedProportion& p,
                                   bool samePixelSize);

}  // namespace framix

#pragma once

#include "image/bitmap.h"
#include "image/resample.h"

namespace framix::image {

// The Lanczos-3 filter a straightened photo is sampled with: sinc(x) sinc(x / 3) within
// three pixels, its weights at each sample's own fractional place (to 1/1024 of a pixel)
// adding up to one.
inline constexpr int kLanczosRadius = 3;

// The pixels of rect of the canvas a photo turned by degrees (clockwise as seen) about its
// centre is shown on (a canvas of the photo's own size), at the photo's resolution: each
// canvas pixel's centre turned back onto the photo and sampled there with Lanczos-3, the
// photo's edge pixels standing in for those beyond it. dst is rect's size, Bgr24 for a
// Bgr24 photo, or for a grey one (Pal8) grey levels in a Pal8 bitmap of a grey ramp. Two
// threads share the rows of a large rect. Throws std::bad_alloc.
void SampleTurned(const Bitmap& photo, double degrees, const SourceRect& rect, Bitmap& dst);

// The view of a straightened photo: rect of its canvas (as in SampleTurned) scaled into view
// (sized already, Bgr24), each view pixel's centre turned back onto the photo and sampled
// bilinearly from source, a Bgr24 copy of the photo scaled by sourceScale (the photo itself
// at 1; an area-averaged reduction for a view below half the photo's size keeps it smooth).
// What lies beyond the photo's edges is background.
void RenderTurnedView(const Bitmap& source, double sourceScale, int photoWidth, int photoHeight,
                      double degrees, const SourceRect& rect, Bitmap& view, uint8_t background);

}  // namespace framix::image

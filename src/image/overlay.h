#pragma once

#include <cstdint>

#include "image/bitmap.h"

namespace framix::image {

// A rectangle in GDI's convention: two corners in any order; it covers the columns from
// the smaller x up to, not including, the larger x, and likewise the rows.
struct Corners {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
};

// Every function below draws on a Bgr24 bitmap (std::invalid_argument for Pal8), clipped to it;
// coordinates may lie anywhere, far outside included. None allocates, except CopyBitmap when dst is
// smaller than src.

// Makes dst a copy of src: size, format, palette and pixels.
void CopyBitmap(const Bitmap& src, Bitmap& dst);

// The veil: white at opacity 200/255, so each channel v becomes 200 + v * 55 / 255 rounded
// to nearest.
uint8_t VeilValue(uint8_t v);

// Makes dst a copy of src with the veil laid over everything outside the opening (which
// keeps its pixels), in one pass over the pixels, for the recompose on every mouse move of a
// drag. An empty opening veils the whole bitmap. A Pal8 src is copied unveiled (the view is
// always Bgr24).
void CopyVeiled(const Bitmap& src, Bitmap& dst, Corners opening);

// The outline of the rectangle (GDI Rectangle with an inside-frame pen of `width` pixels and
// a hollow brush): its first and last `width` columns and rows. Nothing for an empty
// rectangle.
void DrawHollowRect(Bitmap& bitmap, Corners rect, Colour pen, int width = 1);

// The same outline as a dash-dot line in XOR mode: each channel of a pixel under a dash
// is XORed with the pen's, so the default 0x808080 pen flips the top bit of each channel
// and stays visible on any photo. The pattern approximates GDI's cosmetic PS_DASHDOT
// (kDashDot: 9 on, 6 off, 3 on, 6 off), running clockwise from the top left corner around
// the outline; every outline pixel is visited once, so drawing twice restores the bitmap.
// A pen `width` pixels wide lies inside the rectangle, its pattern as many times longer.
void DrawXorDashDotRect(Bitmap& bitmap, Corners rect, Colour pen = {0x80, 0x80, 0x80},
                        int width = 1);
bool DashDotOn(int64_t positionAlongOutline);

// The same drawing kept to the pixels inside clip, for a picture composed anew in parts: what
// each draws inside clip is what the whole drawing puts there, and nothing outside changes.
// CopyVeiledIn takes a dst of src's size and format already.
void CopyVeiledIn(const Bitmap& src, Bitmap& dst, Corners opening, Corners clip);
void DrawHollowRect(Bitmap& bitmap, Corners rect, Colour pen, int width, Corners clip);
void DrawXorDashDotRect(Bitmap& bitmap, Corners rect, Colour pen, int width, Corners clip);

// A straight line from (x0, y0) to (x1, y1), both ends included, each channel XORed with the
// pen's, so that it shows on light and dark pictures alike: a pixel per step along its
// longer axis, the shorter axis at its share of the way rounded half up, `width` pixels
// across (rightwards or downwards), the first of them on the line. Kept to clip.
void DrawXorLine(Bitmap& bitmap, int x0, int y0, int x1, int y1, Colour pen, int width,
                 Corners clip);

// The keyboard focus, dotted as the system draws it: the same outline with its pixels black
// and white in turn, so it shows on any picture. Drawn, not XORed: drawing it again over
// itself changes nothing.
void DrawFocusRect(Bitmap& bitmap, Corners rect);

}  // namespace framix::image

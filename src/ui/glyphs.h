#pragma once

#include "image/bitmap.h"

namespace framix::ui {

// Small button pictures, drawn in code so the executable needs no image resources. The
// bottom-left pixel holds the transparent colour.
inline constexpr uint8_t kGlyphTransparent[3] = {0xFF, 0x00, 0xFF};  // magenta, BGR

// 16 x 15: a dark ring with a minus sign (zoom out) or a plus sign (zoom in).
image::Bitmap ZoomGlyph(bool plus);
// 16 x 16: a green tick (Yes), a red cross (No), an open door (Close).
image::Bitmap YesGlyph();
image::Bitmap NoGlyph();
image::Bitmap CloseGlyph();

// Whether the pixel at x, y of a glyph is painted (not the transparent colour).
bool GlyphPixelSet(const image::Bitmap& glyph, int x, int y);

}  // namespace framix::ui

#pragma once

#include "image/bitmap.h"
#include "ui/dpi.h"

namespace framix::ui {

// Small button pictures, drawn in code so the executable needs no image resources. The
// bottom-left pixel holds the transparent colour.
inline constexpr uint8_t kGlyphTransparent[3] = {0xFF, 0x00, 0xFF};  // magenta, BGR

// Each is drawn for a DPI: its size at 96 DPI scaled as the layout is, its strokes as wide
// as that scale makes them, so that it stays sharp at any scale.

// 16 x 15: a dark ring with a minus sign (zoom out) or a plus sign (zoom in).
enum class ZoomSign : uint8_t { Minus, Plus };
image::Bitmap ZoomGlyph(ZoomSign sign, int dpi = kDesignDpi);
// 16 x 16: a green tick (Yes), a red cross (No), an open door (Close).
image::Bitmap YesGlyph(int dpi = kDesignDpi);
image::Bitmap NoGlyph(int dpi = kDesignDpi);
image::Bitmap CloseGlyph(int dpi = kDesignDpi);

// 10 x 13: a dark triangle pointing left (the photo before) or right (the photo after).
enum class ArrowWay : uint8_t { Left, Right };
image::Bitmap ArrowGlyph(ArrowWay way, int dpi = kDesignDpi);
// Two arrows, up and down: the swap of the width and the height boxes, one above the other.
image::Bitmap SwapGlyph(int dpi = kDesignDpi);

// Whether the pixel at x, y of a glyph is painted (not the transparent colour).
bool GlyphPixelSet(const image::Bitmap& glyph, int x, int y);

}  // namespace framix::ui

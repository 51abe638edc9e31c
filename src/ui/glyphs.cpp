#include "ui/glyphs.h"

#include <algorithm>
#include <cmath>

namespace framix::ui {
namespace {

struct Bgr {
  uint8_t b, g, r;
};

image::Bitmap Blank(int width, int height) {
  image::Bitmap bmp(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) std::copy_n(kGlyphTransparent, 3, bmp.Row(y) + 3 * x);
  return bmp;
}

void Put(image::Bitmap& bmp, int x, int y, Bgr c) {
  if (x < 0 || y < 0 || x >= bmp.Width() || y >= bmp.Height()) return;
  uint8_t* p = bmp.Row(y) + 3 * x;
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

// A stroke of the given half-width from (x0, y0) to (x1, y1), by pixel centres.
void Stroke(image::Bitmap& bmp, double x0, double y0, double x1, double y1, double half,
            Bgr c) {
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0;
      const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
      if (ex * ex + ey * ey <= half * half) Put(bmp, x, y, c);
    }
}

}  // namespace

image::Bitmap ZoomGlyph(bool plus) {
  image::Bitmap bmp = Blank(16, 15);
  const Bgr ink{0x40, 0x40, 0x40};
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 16; ++x) {
      const double d = std::hypot(x - 7.0, y - 7.0);
      if (d >= 5.0 && d <= 6.6) Put(bmp, x, y, ink);
    }
  for (int x = 4; x <= 10; ++x) Put(bmp, x, 7, ink);
  if (plus)
    for (int y = 4; y <= 10; ++y) Put(bmp, 7, y, ink);
  return bmp;
}

image::Bitmap YesGlyph() {
  image::Bitmap bmp = Blank(16, 16);
  const Bgr green{0x00, 0x80, 0x00};
  Stroke(bmp, 2, 8, 6, 12, 1.2, green);
  Stroke(bmp, 6, 12, 13, 3, 1.2, green);
  return bmp;
}

image::Bitmap NoGlyph() {
  image::Bitmap bmp = Blank(16, 16);
  const Bgr red{0x00, 0x00, 0xC0};
  Stroke(bmp, 3, 3, 12, 12, 1.2, red);
  Stroke(bmp, 12, 3, 3, 12, 1.2, red);
  return bmp;
}

image::Bitmap CloseGlyph() {
  image::Bitmap bmp = Blank(16, 16);
  const Bgr frame{0x20, 0x20, 0x20}, door{0x20, 0x60, 0xA0}, knob{0x00, 0xC0, 0xE0};
  for (int y = 1; y <= 14; ++y)
    for (int x = 3; x <= 12; ++x)
      Put(bmp, x, y, (x == 3 || x == 12 || y == 1 || y == 14) ? frame : door);
  Put(bmp, 10, 8, knob);
  Put(bmp, 10, 9, knob);
  return bmp;
}

bool GlyphPixelSet(const image::Bitmap& glyph, int x, int y) {
  return !std::equal(kGlyphTransparent, kGlyphTransparent + 3, glyph.Row(y) + 3 * x);
}

}  // namespace framix::ui

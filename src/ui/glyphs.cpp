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

// A glyph's canvas at a DPI, drawn in the coordinates of its 96-DPI design: a pixel's
// centre maps to the design point it covers, so at 96 DPI every pixel is its own design
// pixel and at other scales the shapes keep their places and proportions.
struct Canvas {
  image::Bitmap bmp;
  double scale;
  Canvas(int width96, int height96, int dpi)
      : bmp(Blank(ScaleForDpi(width96, dpi), ScaleForDpi(height96, dpi))),
        scale(dpi / double(kDesignDpi)) {}
  double DesignX(int x) const { return (x + 0.5) / scale - 0.5; }
  double DesignY(int y) const { return (y + 0.5) / scale - 0.5; }
  // Every pixel whose design point the predicate takes.
  template <class Inside>
  void Fill(Bgr c, Inside inside) {
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x)
        if (inside(DesignX(x), DesignY(y))) Put(bmp, x, y, c);
  }
  // A stroke of the given half-width from (x0, y0) to (x1, y1), by pixel centres.
  void Stroke(double x0, double y0, double x1, double y1, double half, Bgr c) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    Fill(c, [&](double u, double v) {
      const double t = len2 > 0 ? std::clamp(((u - x0) * dx + (v - y0) * dy) / len2, 0.0, 1.0) : 0;
      const double ex = x0 + t * dx - u, ey = y0 + t * dy - v;
      return ex * ex + ey * ey <= half * half;
    });
  }
};

}  // namespace

image::Bitmap ZoomGlyph(ZoomSign sign, int dpi) {
  Canvas g(16, 15, dpi);
  const Bgr ink{0x40, 0x40, 0x40};
  g.Fill(ink, [](double u, double v) {
    const double d = std::hypot(u - 7.0, v - 7.0);
    return d >= 5.0 && d <= 6.6;
  });
  // The bars are one design pixel wide, about pixel 7, from 4 to 10.
  auto bar = [](double along, double across) {
    return std::abs(across - 7.0) <= 0.5 && along >= 3.5 && along <= 10.5;
  };
  g.Fill(ink,
         [&](double u, double v) { return bar(u, v) || (sign == ZoomSign::Plus && bar(v, u)); });
  return std::move(g.bmp);
}

image::Bitmap YesGlyph(int dpi) {
  Canvas g(16, 16, dpi);
  const Bgr green{0x00, 0x80, 0x00};
  g.Stroke(2, 8, 6, 12, 1.2, green);
  g.Stroke(6, 12, 13, 3, 1.2, green);
  return std::move(g.bmp);
}

image::Bitmap NoGlyph(int dpi) {
  Canvas g(16, 16, dpi);
  const Bgr red{0x00, 0x00, 0xC0};
  g.Stroke(3, 3, 12, 12, 1.2, red);
  g.Stroke(12, 3, 3, 12, 1.2, red);
  return std::move(g.bmp);
}

image::Bitmap CloseGlyph(int dpi) {
  Canvas g(16, 16, dpi);
  const Bgr frame{0x20, 0x20, 0x20}, door{0x20, 0x60, 0xA0}, knob{0x00, 0xC0, 0xE0};
  // Whole design pixels: the door is made of squares.
  auto at = [](double u, double v, int x, int y) {
    return std::lround(u) == x && std::lround(v) == y;
  };
  g.Fill(frame, [](double u, double v) {
    const long x = std::lround(u), y = std::lround(v);
    return y >= 1 && y <= 14 && x >= 3 && x <= 12 && (x == 3 || x == 12 || y == 1 || y == 14);
  });
  g.Fill(door, [](double u, double v) {
    const long x = std::lround(u), y = std::lround(v);
    return y > 1 && y < 14 && x > 3 && x < 12;
  });
  g.Fill(knob, [&](double u, double v) { return at(u, v, 10, 8) || at(u, v, 10, 9); });
  return std::move(g.bmp);
}

image::Bitmap ArrowGlyph(ArrowWay way, int dpi) {
  Canvas g(10, 13, dpi);
  const Bgr ink{0x40, 0x40, 0x40};
  // A solid triangle, its point at the middle of one side, its base along the other.
  g.Fill(ink, [way](double u, double v) {
    const double along = way == ArrowWay::Left ? 8.0 - u : u - 1.0;  // 0 at the base
    return along >= 0 && along <= 7.0 && std::abs(v - 6.0) <= 6.0 * (1.0 - along / 7.0);
  });
  return std::move(g.bmp);
}

image::Bitmap SwapGlyph(int dpi) {
  Canvas g(9, 14, dpi);
  const Bgr ink{0x40, 0x40, 0x40};
  // A triangle pointing up at the top, one pointing down at the bottom, a stem between.
  g.Fill(ink, [](double u, double v) {
    const double fromTip = v <= 7.0 ? v : 14.0 - v;  // 0 at either point
    const double half = fromTip <= 4.0 ? fromTip : 1.0;
    return std::abs(u - 4.5) <= half;
  });
  return std::move(g.bmp);
}

bool GlyphPixelSet(const image::Bitmap& glyph, int x, int y) {
  return !std::equal(kGlyphTransparent, kGlyphTransparent + 3, glyph.Row(y) + 3 * x);
}

}  // namespace framix::ui

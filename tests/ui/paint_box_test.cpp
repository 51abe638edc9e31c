/*
 * Tests of PaintBox drawing, presenting, painting and mouse capture, and of the zoom and dialog
 * glyph bitmaps. Only the mouse test uses a headless Form, as parent. Pixels are read straight
 * from the canvas bytes, three per pixel in blue, green, red order, so the expected arrays use
 * that order and clRed reads as 0, 0, 0xFF. Drawing goes to the back buffer, and PresentCount
 * counts how often that buffer has been put on the screen. That count is how the tests tell what
 * was drawn from what was shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/glyphs.h"
#include "ui/paint_box.h"

namespace framix::ui {
namespace {

// Returns the three bytes of pixel x, y in stored order; x and y must lie inside the bitmap.
std::array<uint8_t, 3> PixelAt(const image::Bitmap& b, int x, int y) {
  const uint8_t* p = b.Row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

// Builds a w x h bitmap with every pixel set to the given bytes, written in blue, green, red
// order.
image::Bitmap Solid(int w, int h, uint8_t blue, uint8_t green, uint8_t red) {
  image::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.Row(y) + 3 * x;
      p[0] = blue, p[1] = green, p[2] = red;
    }
  return b;
}

// Drawing stays in the back buffer, clipped to it, until Present puts it on the screen.
TEST(PaintBoxDrawing, ClipsToTheBufferAndWaitsForPresent) {
  PaintBox box;
  box.SetBounds({0, 0, 10, 8});
  // Later counts are compared with this starting value rather than with zero.
  const int before = box.PresentCount();
  // The 8 x 5 bitmap at 6,-2 covers columns 6 to 13 and rows -2 to 2; the 10 x 8 buffer keeps only
  // columns 6 to 9 and rows 0 to 2 of it.
  box.Draw(6, -2, Solid(8, 5, 1, 2, 3));
  box.FillRect({0, 7, 3, 1}, clRed);
  EXPECT_EQ(box.PresentCount(), before) << "nothing reaches the screen half drawn";
  box.Present();
  EXPECT_EQ(box.PresentCount(), before + 1);
  EXPECT_EQ(PixelAt(box.Canvas(), 6, 0), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(PixelAt(box.Canvas(), 9, 2), (std::array<uint8_t, 3>{1, 2, 3}));
  // Row 3 is one past the bitmap's last visible row 2, so it keeps the 0xF0 background.
  EXPECT_EQ(PixelAt(box.Canvas(), 9, 3), (std::array<uint8_t, 3>{0xF0, 0xF0, 0xF0}))
      << "below the bitmap the background stays";
  // Column 5 is just left of the bitmap.
  EXPECT_EQ(PixelAt(box.Canvas(), 5, 0), (std::array<uint8_t, 3>{0xF0, 0xF0, 0xF0}));

  // A 2 x 1 palette bitmap whose pixels both use entry 7; a palette size of 8 makes index 7 the
  // last valid entry.
  image::Bitmap pal(2, 1, image::PixelFormat::Pal8);
  pal.Palette()[7] = {10, 20, 30, 0};
  pal.SetPaletteSize(8);
  pal.Row(0)[0] = pal.Row(0)[1] = 7;
  box.Draw(0, 0, pal);
  // The palette entry's first three bytes come out as the pixel's bytes, so palette entries share
  // the pixel byte order.
  EXPECT_EQ(PixelAt(box.Canvas(), 1, 0), (std::array<uint8_t, 3>{10, 20, 30}));
}

TEST(PaintBoxDrawing, PaintHandlerRunsOnRequestsAndPresentsOnce) {
  PaintBox box;
  box.SetBounds({0, 0, 4, 4});
  int paints = 0;
  box.OnPaint = [&] {
    ++paints;
    box.Draw(0, 0, Solid(4, 4, 9, 9, 9));
    box.FillRect({0, 0, 1, 1}, clRed);
  };
  const int before = box.PresentCount();
  // Invalidate runs OnPaint at once and presents once after it, not once for each draw call inside
  // the handler.
  box.Invalidate();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(box.PresentCount(), before + 1);
  // The red fill drawn after the grey bitmap wins at 0,0.
  EXPECT_EQ(PixelAt(box.Canvas(), 0, 0), (std::array<uint8_t, 3>{0, 0, 0xFF}));

  box.OnPaint = nullptr;  // detached: the picture stays as it is
  // With no handler, Repaint leaves the last picture, so the 9,9,9 from the earlier paint stays.
  box.Repaint();
  EXPECT_EQ(PixelAt(box.Canvas(), 2, 2), (std::array<uint8_t, 3>{9, 9, 9}));
}

TEST(PaintBoxMouse, CaptureWhileTheLeftButtonIsHeld) {
  Application app;
  Form form(app);
  PaintBox box;
  box.SetParent(&form);
  std::vector<std::string> seen;
  box.OnMouseDown = [&](MouseButton b, ShiftState s, int x, int y) {
    seen.push_back("down " + std::to_string(int(b)) + " " + std::to_string(s) + " " +
                   std::to_string(x) + "," + std::to_string(y));
  };
  box.OnMouseMove = [&](ShiftState s, int x, int y) {
    seen.push_back("move " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  box.OnMouseUp = [&](MouseButton b, ShiftState, int x, int y) {
    seen.push_back("up " + std::to_string(int(b)) + " " + std::to_string(x) + "," +
                   std::to_string(y));
  };
  // Only the left button captures; a right press leaves the box uncaptured.
  box.UserMouseDown(MouseButton::Right, ssRight, 1, 1);
  EXPECT_FALSE(box.Captured());
  box.UserMouseUp(MouseButton::Right, ssNone, 1, 1);
  // The record shows ssLeft | ssShift as 9 and ssLeft alone as 8, so shift is 1; the right-button
  // state was recorded as 16.
  box.UserMouseDown(MouseButton::Left, ssLeft | ssShift, 5, 6);
  EXPECT_TRUE(box.Captured());
  // While captured, a move far outside the box, at -20,900, still reaches the box with its
  // coordinates unclipped.
  box.UserMouseMove(ssLeft, -20, 900);
  box.UserMouseUp(MouseButton::Left, ssNone, -20, 900);
  EXPECT_FALSE(box.Captured());
  EXPECT_EQ(seen, (std::vector<std::string>{"down 1 16 1,1", "up 1 1,1", "down 0 9 5,6",
                                            "move 8 -20,900", "up 0 -20,900"}));

  // SetCursor and GetCursor hand the same cursor back without any window.
  box.SetCursor(Cursor::SizeNWSE);
  EXPECT_EQ(box.GetCursor(), Cursor::SizeNWSE);
}

TEST(Glyphs, RingWithMinusOrPlus) {
  // At the default dpi both glyphs are 16 x 15; the shared checks cover the ring and the bar, and
  // 7,5 on the vertical post tells the two apart.
  const image::Bitmap minus = ZoomGlyph(ZoomSign::Minus), plus = ZoomGlyph(ZoomSign::Plus);
  for (const image::Bitmap* g : {&minus, &plus}) {
    ASSERT_EQ(g->Width(), 16);
    ASSERT_EQ(g->Height(), 15);
    EXPECT_FALSE(GlyphPixelSet(*g, 0, 14)) << "the corner is transparent";
    EXPECT_TRUE(GlyphPixelSet(*g, 7, 1)) << "the ring's top";
    EXPECT_TRUE(GlyphPixelSet(*g, 13, 7)) << "the ring's right";
    EXPECT_FALSE(GlyphPixelSet(*g, 9, 9)) << "inside the ring, off the sign";
    EXPECT_TRUE(GlyphPixelSet(*g, 5, 7)) << "the bar";
  }
  EXPECT_FALSE(GlyphPixelSet(minus, 7, 5));
  EXPECT_TRUE(GlyphPixelSet(plus, 7, 5));
}

// Drawn for a screen of 200 %: twice the size, the strokes twice as thick, the shapes where
// they were; no pixel is a scaled copy's blur.
TEST(Glyphs, DrawnAnewForTheDpi) {
  // 192 dpi is 200 % of the standard 96, so the 16 x 15 glyph becomes 32 x 30.
  const image::Bitmap ring = ZoomGlyph(ZoomSign::Plus, 192);
  ASSERT_EQ(ring.Width(), 32);
  ASSERT_EQ(ring.Height(), 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 32; ++x) {
      // Each one-pixel stroke is drawn two pixels thick: the bar fills rows 14 and 15 and the post
      // fills columns 14 and 15, both from 8 to 21.
      const bool bar = (y == 14 || y == 15) && x >= 8 && x <= 21;
      const bool post = (x == 14 || x == 15) && y >= 8 && y <= 21;
      if (bar || post) {
        EXPECT_TRUE(GlyphPixelSet(ring, x, y)) << x << "," << y;
      }
    }
  EXPECT_TRUE(GlyphPixelSet(ring, 14, 3)) << "the ring's top";
  EXPECT_TRUE(GlyphPixelSet(ring, 26, 14)) << "the ring's right";
  for (const auto& [x, y] : {std::pair{10, 10}, std::pair{19, 19}, std::pair{19, 10}})
    EXPECT_FALSE(GlyphPixelSet(ring, x, y)) << "inside the ring, off the sign: " << x << "," << y;
  // The dialog glyphs are square and must match ScaleForDpi(16, dpi) at each dpi, including the
  // fractional scales of 144 and 120.
  for (const auto& [glyph, dpi] : {std::pair{YesGlyph(144), 144}, std::pair{NoGlyph(120), 120},
                                   std::pair{CloseGlyph(192), 192}}) {
    EXPECT_EQ(glyph.Width(), ScaleForDpi(16, dpi)) << dpi;
    EXPECT_EQ(glyph.Height(), ScaleForDpi(16, dpi)) << dpi;
    EXPECT_FALSE(GlyphPixelSet(glyph, 0, glyph.Height() - 1)) << "the corner is transparent";
  }
}

}  // namespace
}  // namespace framix::ui

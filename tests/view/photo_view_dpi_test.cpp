// The view on a screen of 150 % scale (144 DPI): the paint box in the screen's own pixels,
// one photo pixel on one of them at 100 %, and the frame's handles and outline drawn, and
// the handles taken, at the sizes scaled from 96 DPI.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/main_window.h"
#include "format/number_format.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace framix::view {
namespace {

using ui::ScaleForDpi;

struct ViewAt144 : ::testing::Test {
  static constexpr int kDpi = 144;
  ui::Application app;
  platform::FakeServices os;
  std::unique_ptr<TfmQvFramix> main;
  PhotoView* view = nullptr;

  void SetUp() override {
    format::SetDecimalSeparator('.');
    app.ScreenDpi = kDpi;
    main = std::make_unique<TfmQvFramix>(app, os.services);
    app.CreateForm(*main);
    main->Show();
    view = &main->View;
    view->PhotoBitmap.Reset(1600, 1200);
    for (int y = 0; y < 1200; ++y) {
      uint8_t* row = view->PhotoBitmap.Row(y);
      for (int i = 0; i < 3 * 1600; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 13);
    }
    view->PhotoLoaded = true;
    view->ApplyZoom(view::ZoomChoice::FitToBox);
  }
  void TypeZoom(const char* percent) {
    main->Edit2.SetText(percent);
    uint16_t key = ui::keys::Return;
    main->Edit2.UserKeyDown(key, ui::ssNone);
  }
  const uint8_t* Composed(int x, int y) const {
    const auto& t = view->Transform;
    return view->ComposedBitmap.Row(y - t.ViewOffsetY) + 3 * (x - t.ViewOffsetX);
  }
  const uint8_t* Plain(int x, int y) const {
    const auto& t = view->Transform;
    return view->ViewBitmap.Row(y - t.ViewOffsetY) + 3 * (x - t.ViewOffsetX);
  }
};

TEST_F(ViewAt144, AtFullSizeOnePhotoPixelIsOneScreenPixel) {
  auto s = [](int at96) { return ScaleForDpi(at96, kDpi); };
  EXPECT_EQ(main->PaintBox2.Width(), s(985) - main->Panel1.Width() - s(17));
  EXPECT_EQ(main->PaintBox2.Height(), s(620) - main->StatusBar1.Height() - s(17));
  TypeZoom("100");
  const geometry::ViewTransform& t = view->Transform;
  ASSERT_EQ(t.Zoom, 1.0);
  ASSERT_EQ(t.ViewWidth, main->PaintBox2.Width()) << "the photo is wider than the box";
  ASSERT_EQ(t.ViewHeight, main->PaintBox2.Height());
  for (const int x : {0, 1, 517, t.ViewWidth - 2}) {
    EXPECT_EQ(t.BoxToPhotoX(x + 1) - t.BoxToPhotoX(x), 1.0) << x;
    EXPECT_EQ(t.PhotoToBoxX(t.BoxToPhotoX(x)), x) << x;
  }
  for (const int y : {0, 300, t.ViewHeight - 2}) {
    EXPECT_EQ(t.BoxToPhotoY(y + 1) - t.BoxToPhotoY(y), 1.0) << y;
  }
  // The view's pixels are the photo's, byte for byte, and the box shows them as they are.
  const auto source = t.Source();
  ASSERT_EQ(source.width, t.ViewWidth);
  view->RepaintView(view::Backdrop::Clear);
  for (int y = 0; y < t.ViewHeight; y += 97) {
    const uint8_t* photo = view->PhotoBitmap.Row(int(source.y) + y) + 3 * source.x;
    EXPECT_EQ(std::memcmp(view->ViewBitmap.Row(y), photo, 3 * size_t(t.ViewWidth)), 0) << y;
    EXPECT_EQ(std::memcmp(main->PaintBox2.Canvas().Row(y), photo, 3 * size_t(t.ViewWidth)), 0) << y;
  }
}

TEST_F(ViewAt144, HandlesAndOutlineAreDrawnAndTakenAtTheScaledSizes) {
  const int l = 300, t = 200, r = 700, b = 500;
  main->chbSaveProporsion.SetChecked(false);
  main->PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, l, t);
  main->PaintBox2.UserMouseMove(ui::ssLeft, r, b);
  main->PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, r, b);
  ASSERT_EQ(main->Crop.Frame.ViewRect, (geometry::ViewRectangle{l, t, r, b}));

  // A handle from -5 to +5 about its point (11 x 11), drawn with a pen of 2 pixels; the
  // veil outside the frame is never the pen's grey.
  auto pen = [&](int x, int y) {
    const uint8_t* p = Composed(x, y);
    return p[0] == 0x80 && p[1] == 0x80 && p[2] == 0x80;
  };
  for (const int d : {5, 4}) {
    EXPECT_TRUE(pen(l - d, t - d)) << d;
    EXPECT_TRUE(pen(r + d, b + d)) << d;
    EXPECT_TRUE(pen(r + d, t + (b - t) / 2)) << "the right middle, " << d;
  }
  EXPECT_FALSE(pen(l - 6, t - 6));
  EXPECT_FALSE(pen(l - 3, t - 3)) << "inside the handle's pen";

  // The outline: two pixels inside the frame's edge, XORed where the dash is on.
  const int x = 400;  // 100 along the top edge: the first dash of the fifth period, doubled
  for (const int y : {t, t + 1}) {
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(Composed(x, y)[c], Plain(x, y)[c] ^ 0x80) << "row " << y << ", channel " << c;
  }
  EXPECT_EQ(std::memcmp(Composed(x, t + 2), Plain(x, t + 2), 3), 0);

  // The hit zone reaches 9 pixels (13 x 13 at 96 DPI is 19 x 19 here).
  main->PaintBox2.UserMouseMove(ui::ssNone, l - 9, t + 9);
  EXPECT_EQ(main->PaintBox2.GetCursor(), ui::Cursor::SizeNWSE);
  main->PaintBox2.UserMouseMove(ui::ssNone, l - 10, t);
  EXPECT_EQ(main->PaintBox2.GetCursor(), ui::Cursor::Default);
  main->PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, r + 9, b - 9);
  main->PaintBox2.UserMouseMove(ui::ssLeft, r + 49, b - 9);
  main->PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, r + 49, b - 9);
  EXPECT_EQ(main->Crop.Frame.ViewRect.Right, r + 40) << "the press took the corner";
}

}  // namespace
}  // namespace framix::view

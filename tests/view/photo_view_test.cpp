#include "view/photo_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "format/number_format.h"
#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "image/overlay.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"
#include "ui/event.h"
#include "ui/layout.h"
#include "view/load_pump.h"
#include "view/zoom.h"

namespace framix::view {
namespace {

std::vector<uint8_t> Bytes(const image::Bitmap& bitmap) {
  return {bitmap.Data(), bitmap.Data() + bitmap.SizeInBytes()};
}

// A photo view on a form of its own: the controls it drives, named and wired as the main
// window names and wires them, and no frame.
struct ViewForm : ui::Form {
  ui::Panel Panel1;
  ui::PaintBox PaintBox2;
  ui::ScrollBar ScrollBar1{ui::BarAxis::Horizontal};
  ui::ScrollBar ScrollBar2{ui::BarAxis::Vertical};
  ui::TrackBar TrackBar1;
  ui::Edit Edit2;
  ui::StatusBar StatusBar1;
  platform::FakeThreads threads;
  PhotoView View{{*this, Panel1, PaintBox2, ScrollBar1, ScrollBar2, TrackBar1, Edit2, StatusBar1},
                 threads};

  explicit ViewForm(ui::Application& app) : ui::Form(app) {
    SetClientSize(985, 620);
    ui::ApplyLayout({
        {&Panel1, "Panel1", this, {777, 0, 208, 601}, ui::Align::Right},
        {&PaintBox2, "PaintBox2", this, {0, 0, 673, 464}},
        {&ScrollBar1, "ScrollBar1", this, {1, 463, 671, 17}},
        {&ScrollBar2, "ScrollBar2", this, {672, 1, 17, 462}},
        {&Edit2, "Edit2", &Panel1, {8, 40, 45, 21}, ui::Align::None, 0, true, "100"},
        {&TrackBar1, "TrackBar1", &Panel1, {84, 35, 100, 26}, ui::Align::None, 1},
        {&StatusBar1, "StatusBar1", this, {0, 601, 985, 19}, ui::Align::Bottom},
    });
    TrackBar1.SetRange(0, view::kZoomSliderMax);
    TrackBar1.SetPosition(30);
    StatusBar1.SetPanels({{70, ""}, {100, ""}});
    TrackBar1.OnChange = [this] { View.SliderMoved(); };
    Edit2.OnKeyDown = [this](uint16_t& key, ui::ShiftState) {
      if (key == ui::keys::Return) View.ApplyTypedZoom();
    };
    ScrollBar1.OnChange = [this] { View.Scrolled(ScrollAxis::Horizontal); };
    ScrollBar2.OnChange = [this] { View.Scrolled(ScrollAxis::Vertical); };
    PaintBox2.OnPaint = [this] { View.Paint(); };
  }
};

struct OwnForm {
  ui::Application app;
  ViewForm main{app};
  platform::FakeThreads& Threads() { return main.threads; }
};

// The main window headless: the view with the frame the window keeps over it.
struct MainWindow {
  ui::Application app;
  platform::FakeServices os;
  TfmQvFramix main{app, os.services};
  platform::FakeThreads& Threads() { return os.threads; }
};

template <class Window>
struct ViewTest : ::testing::Test, Window {
  PhotoView& view = this->main.View;

  void SetUp() override {
    format::SetDecimalSeparator('.');
    this->app.CreateForm(this->main);
  }
  void TearDown() override { format::SetDecimalSeparator('.'); }

  void SetBox(int width, int height) {
    this->main.PaintBox2.SetBounds({0, 0, width, height});
    this->main.ScrollBar1.SetBounds({1, height, width, 17});
    this->main.ScrollBar2.SetBounds({width, 1, 17, height});
  }

  // A photo whose pixel (x, y) is (x mod 251, y mod 251, 77) as red, green, blue.
  void SetPhoto(int width, int height) {
    view.PhotoBitmap.Reset(width, height);
    for (int y = 0; y < height; ++y) {
      uint8_t* row = view.PhotoBitmap.Row(y);
      for (int x = 0; x < width; ++x) {
        row[3 * x] = 77;
        row[3 * x + 1] = static_cast<uint8_t>(y % 251);
        row[3 * x + 2] = static_cast<uint8_t>(x % 251);
      }
    }
    view.PhotoLoaded = true;
    ui::Fire(view.OnPhotoChanged);
    view.ApplyZoom(view::ZoomChoice::FitToBox);
    view.RepaintView(view::Backdrop::Clear);
  }

  // Opens the photo and plays the message loop until it is shown whole.
  void Load(const std::string& path) {
    view.LoadPhoto(path);
    testing::FinishLoading(this->Threads(), view);
  }

  // Types a zoom into the percent box and presses Enter.
  void Type(const std::string& text) {
    this->main.Edit2.SetText(text);
    uint16_t enter = ui::keys::Return;
    this->main.Edit2.UserKeyDown(enter, ui::ssNone);
  }

  std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "framix_view_" + name;
  }
};

using ViewFixture = ViewTest<OwnForm>;
using WindowViewFixture = ViewTest<MainWindow>;

TEST_F(ViewFixture, FitOfA1600x1200PhotoAndTheZoomControls) {
  SetBox(760, 584);
  const std::string path = TempPath("1600.jpg");
  image::testing::WritePhoto(path, 1600, 1200);
  Load(path);

  EXPECT_EQ(main.Caption(), path);
  EXPECT_EQ(main.StatusBar1.Panels()[0].text, " 1600x1200");
  EXPECT_EQ(view.Transform.ViewWidth, 760);
  EXPECT_EQ(view.Transform.ViewHeight, 570);
  EXPECT_DOUBLE_EQ(view.Transform.Zoom, 0.475);
  EXPECT_EQ(view.Transform.ViewOffsetY, 7);
  EXPECT_EQ(main.Edit2.Text(), "47.5");
  EXPECT_EQ(main.TrackBar1.Position(), 37);
  EXPECT_EQ(main.TrackBar1.LineSize(), 1);
  EXPECT_EQ(view.ComposedBitmap.Width(), 760);
  EXPECT_FALSE(main.ScrollBar1.Enabled());

  struct Step {
    const char* name;
    std::function<void()> act;
    int position;
    double zoom;
    const char* text;
  };
  const Step steps[] = {
      {"plus from 37", [&] { view.StepZoom(ZoomDirection::In); }, 38, 0.5, "50"},
      {"back to the fit", [&] { Type("47.5"); }, 37, 0.475, "47.5"},
      {"minus from 37 skips a level", [&] { view.StepZoom(ZoomDirection::Out); }, 34, 0.25, "25"},
      {"thumb dragged to 41", [&] { main.TrackBar1.UserSetPosition(41); }, 40, 0.6667, "66.67"},
      {"typed 150", [&] { Type("150"); }, 43, 1.5, "150"},
      {"typed abc", [&] { Type("abc"); }, 43, 1.5, "150"},
      {"typed 0", [&] { Type("0"); }, 0, 0.0008, "0.08"},
      {"typed -5", [&] { Type("-5"); }, 0, 0.0008, "0.08"},
      {"the clamp text parses again", [&] { Type(main.Edit2.Text()); }, 0, 0.0008, "0.08"},
      {"typed 5000", [&] { Type("5000"); }, 62, 32, "3200"},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(main.TrackBar1.Position(), s.position) << s.name;
    EXPECT_DOUBLE_EQ(view.Transform.Zoom, s.zoom) << s.name;
    EXPECT_EQ(main.Edit2.Text(), s.text) << s.name;
  }
  EXPECT_EQ(main.TrackBar1.LineSize(), 2);
  std::remove(path.c_str());
}

TEST_F(ViewFixture, LocaleSeparatorInThePercentBox) {
  format::SetDecimalSeparator(',');
  SetBox(760, 584);
  SetPhoto(1600, 1200);
  EXPECT_EQ(main.Edit2.Text(), "47,5");
  Type("-5");
  EXPECT_EQ(main.Edit2.Text(), "0,08");
  Type("12,5");
  EXPECT_EQ(view.Transform.Zoom, 0.125);
  EXPECT_EQ(main.TrackBar1.Position(), 30);
}

TEST_F(ViewFixture, SliderNotificationAtTheCurrentLevelChangesNothing) {
  SetBox(760, 584);
  SetPhoto(1600, 1200);
  Type("50");
  EXPECT_EQ(main.TrackBar1.Position(), 38);
  view.Transform.Zoom = 0.51;  // a marker: a handled notification would reset it
  view.SliderMoved();
  EXPECT_DOUBLE_EQ(view.Transform.Zoom, 0.51);
  main.TrackBar1.UserSetPosition(44);
  main.TrackBar1.UserSetPosition(38);
  EXPECT_DOUBLE_EQ(view.Transform.Zoom, 0.5);
}

TEST_F(ViewFixture, TinyAndThinPhotosFit) {
  SetBox(673, 464);
  SetPhoto(10, 10);
  EXPECT_DOUBLE_EQ(view.Transform.Zoom, 46.4);
  EXPECT_EQ(main.Edit2.Text(), "4640");
  EXPECT_EQ(main.TrackBar1.Position(), 62) << "above every level: the slider on the nearest";

  // Photos whose short side rounds below one view pixel: the fit takes the zoom from the
  // side that bounds it, so the whole photo is shown in a one-pixel strip.
  struct Case {
    int width, height;
    double zoom;
    int viewWidth, viewHeight;
  };
  const Case cases[] = {
      {1, 2000, 584.0 / 2000, 1, 584},
      {3, 5000, 584.0 / 5000, 1, 584},
      {2000, 1, 760.0 / 2000, 760, 1},
      {1, 1000, 584.0 / 1000, 1, 584},  // 0.58 rounds up to 1 pixel, a zoom of 1 from the width
  };
  SetBox(760, 584);
  for (const Case& c : cases) {
    SetPhoto(c.width, c.height);
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_DOUBLE_EQ(view.Transform.Zoom, c.zoom) << name;
    EXPECT_EQ(view.Transform.ViewWidth, c.viewWidth) << name;
    EXPECT_EQ(view.Transform.ViewHeight, c.viewHeight) << name;
    EXPECT_FALSE(main.ScrollBar1.Enabled()) << name;
    EXPECT_FALSE(main.ScrollBar2.Enabled()) << name;
    EXPECT_FALSE(view.ViewBitmap.Empty()) << name;
  }
}

// A 16 x 16 photo fits at 3650 %, above the last level: the slider stands on the nearest
// level, whatever the photo before left it at, and the buttons step from the zoom itself.
TEST_F(WindowViewFixture, ButtonsStepFromAFitBeyondTheLevels) {
  SetBox(760, 584);
  struct Step {
    const char* name;
    std::function<void()> act;
    double zoom;
    int position;
    const char* text;
  };
  const Step steps[] = {
      {"a photo fitted at 47.5 %", [&] { SetPhoto(1600, 1200); }, 0.475, 37, "47.5"},
      {"the tiny photo", [&] { SetPhoto(16, 16); }, 36.5, 62, "3650"},
      {"plus: no level above", [&] { main.sbsp.UserClick(); }, 36.5, 62, "3650"},
      {"minus: the last level", [&] { main.sbsm.UserClick(); }, 32, 62, "3200"},
      {"minus again: the level below", [&] { main.sbsm.UserClick(); }, 16, 60, "1600"},
      {"fitted again", [&] { view.ZoomToFit(); }, 36.5, 62, "3650"},
      {"plus, plus", [&] { main.sbsp.UserClick(), main.sbsp.UserClick(); }, 36.5, 62, "3650"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_DOUBLE_EQ(view.Transform.Zoom, s.zoom) << s.name;
    EXPECT_EQ(main.TrackBar1.Position(), s.position) << s.name;
    EXPECT_EQ(main.Edit2.Text(), s.text) << s.name;
  }
}

TEST_F(ViewFixture, FittedPhotoWhoseHeightRoundsUpGetsAVerticalBarWithoutPageSize) {
  SetBox(673, 464);  // the paint box as laid out, before any resize
  SetPhoto(1001, 1500);
  EXPECT_EQ(view.Transform.ViewWidth, 310);
  EXPECT_EQ(view.Transform.ViewHeight, 464);
  EXPECT_TRUE(main.ScrollBar2.Enabled());
  EXPECT_EQ(main.ScrollBar2.Max(), 429);
  EXPECT_EQ(main.ScrollBar2.PageSize(), 0);
  EXPECT_EQ(main.ScrollBar2.Position(), 216);
  EXPECT_FALSE(main.ScrollBar1.Enabled());
}

TEST_F(WindowViewFixture, ResizeLaysOutTheBoxAndKeepsTheZoom) {
  SetPhoto(4000, 3000);
  Type("100");
  main.SetClientSize(800, 650);
  view.Relayout();
  EXPECT_EQ(main.PaintBox2.Width(), 800 - 208 - 17);
  EXPECT_EQ(main.PaintBox2.Height(), 650 - main.StatusBar1.Height() - 17);
  EXPECT_EQ(main.ScrollBar1.Top(), main.PaintBox2.Height());
  EXPECT_EQ(main.ScrollBar2.Left(), main.PaintBox2.Width());
  EXPECT_EQ(view.Transform.Zoom, 1.0);
  EXPECT_EQ(view.ViewBitmap.Width(), main.PaintBox2.Width());
  EXPECT_FALSE(view.ResizeInProgress);

  // Scrolled to the bottom right, then made larger: the centre is clamped so that the
  // view still ends at the photo's corner, and no bar handler runs meanwhile.
  main.ScrollBar1.UserScroll(ui::ScrollCode::Bottom);
  main.ScrollBar2.UserScroll(ui::ScrollCode::Bottom);
  int handlerRuns = 0;
  main.ScrollBar1.OnChange = main.ScrollBar2.OnChange = [&] { ++handlerRuns; };
  main.SetClientSize(900, 700);
  view.Relayout();
  EXPECT_EQ(handlerRuns, 0);
  EXPECT_DOUBLE_EQ(view.Transform.ViewLeft + view.Transform.ViewWidth, 4000);
  EXPECT_DOUBLE_EQ(view.Transform.ViewTop + view.Transform.ViewHeight, 3000);

  main.SetClientSize(10, 10);  // refused below the minimum size; a minimised window has none
  main.PaintBox2.SetBounds({0, 0, 0, 0});
  view.ApplyZoom(view::ZoomChoice::Current);
}

// The framework does not repaint the box after the layout by itself (a parent that clips
// its children leaves it alone): the resize has to ask for it.
TEST_F(WindowViewFixture, ResizeRepaintsTheView) {
  main.SetClientSize(1000, 700);
  const std::string path = TempPath("resize.jpg");
  image::testing::WritePhoto(path, 1600, 1200);
  Load(path);
  int paints = 0;
  auto paint = main.PaintBox2.OnPaint;
  main.PaintBox2.OnPaint = [&] {
    ++paints;
    paint();
  };
  main.SetClientSize(900, 640);
  EXPECT_GE(paints, 1);
  const image::Bitmap& canvas = main.PaintBox2.Canvas();
  const int cx = canvas.Width() / 2, cy = canvas.Height() / 2;
  const image::Bitmap& composed = view.ComposedBitmap;
  const int ox = view.Transform.ViewOffsetX, oy = view.Transform.ViewOffsetY;
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(canvas.Row(cy)[3 * cx + c], composed.Row(cy - oy)[3 * (cx - ox) + c])
        << "channel " << c;
  std::remove(path.c_str());
}

// Every repaint reaches the screen once: the back buffer is presented after it is complete,
// never a bare background in between.
TEST_F(ViewFixture, OnePresentPerRepaint) {
  SetBox(760, 584);
  const std::string path = TempPath("present.jpg");
  image::testing::WritePhoto(path, 1600, 1200);
  ui::PaintBox& box = main.PaintBox2;
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"load", [&] { Load(path); }},
      {"repaint", [&] { view.RepaintView(view::Backdrop::Keep); }},
      {"repaint after clearing", [&] { view.RepaintView(view::Backdrop::Clear); }},
      {"zoom in", [&] { Type("100"); }},
      {"scroll", [&] { main.ScrollBar1.UserScroll(ui::ScrollCode::LineDown); }},
      {"zoom out", [&] { Type("10"); }},
      {"paint request", [&] { box.Invalidate(); }},
  };
  for (const Step& step : steps) {
    const int before = box.PresentCount();
    step.run();
    EXPECT_EQ(box.PresentCount() - before, 1) << step.name;
  }
  std::remove(path.c_str());
}

TEST_F(ViewFixture, ScrollingToTheRightEndAtFullSize) {
  SetBox(760, 584);
  SetPhoto(4000, 3000);
  Type("100");
  EXPECT_TRUE(main.ScrollBar1.Enabled());
  EXPECT_TRUE(main.ScrollBar2.Enabled());
  main.ScrollBar1.UserScroll(ui::ScrollCode::Bottom);
  EXPECT_DOUBLE_EQ(view.Transform.ViewCenterX, 4000 - 380);
  EXPECT_DOUBLE_EQ(view.Transform.ViewLeft, 4000 - 760);
  // The view shows the photo's last columns: red is x mod 251.
  EXPECT_EQ(view.ViewBitmap.Row(0)[3 * 759 + 2], 3999 % 251);

  // Zooming out until the photo fits: the bar goes off, the view is centred and the box is
  // cleared around it.
  main.TrackBar1.UserSetPosition(30);  // 12.5 %
  EXPECT_FALSE(main.ScrollBar1.Enabled());
  EXPECT_DOUBLE_EQ(view.Transform.ViewCenterX, 2000);
  EXPECT_EQ(view.Transform.ViewOffsetX, (760 - 500) / 2);
  // Every side of the 500 x 375 view at (130, 104) is cleared, up to the view's edge,
  // which the photo's last shown pixels hold.
  const image::Bitmap& canvas = main.PaintBox2.Canvas();
  const ui::Color face = ui::ResolveColor(ui::clBtnFace);
  const struct {
    int x, y;
  } bare[] = {{0, 0}, {129, 300}, {630, 300}, {400, 103}, {400, 479}, {759, 583}};
  for (const auto& p : bare) {
    const uint8_t* pixel = canvas.Row(p.y) + 3 * p.x;
    EXPECT_EQ(pixel[0], (face >> 16) & 0xFF) << p.x << ", " << p.y;
    EXPECT_EQ(pixel[1], (face >> 8) & 0xFF) << p.x << ", " << p.y;
    EXPECT_EQ(pixel[2], face & 0xFF) << p.x << ", " << p.y;
  }
  ASSERT_EQ(view.Transform.ViewOffsetY, 104);
  EXPECT_EQ(std::memcmp(canvas.Row(104) + 3 * 130, view.ComposedBitmap.Row(0), 3 * 500), 0);
  EXPECT_EQ(std::memcmp(canvas.Row(478) + 3 * 130, view.ComposedBitmap.Row(374), 3 * 500), 0);
}

TEST_F(ViewFixture, OverlayOfTheWorkedExample) {
  SetBox(760, 584);
  SetPhoto(720, 584);  // zoom 1 with margins OX = 20, OY = 0
  ASSERT_EQ(view.Transform.ViewOffsetX, 20);
  ASSERT_EQ(view.Transform.ViewOffsetY, 0);
  FrameOverlay frame{{100, 80, 300, 200}, false};
  view.ComposeOverlay(frame);

  const image::Bitmap& plain = view.ViewBitmap;
  const image::Bitmap& shown = view.ComposedBitmap;
  auto same = [&](int x, int y) { return plain.Row(y)[3 * x + 1] == shown.Row(y)[3 * x + 1]; };
  auto grey = [&](int x, int y) {
    const uint8_t* p = shown.Row(y) + 3 * x;
    return p[0] == 0x80 && p[1] == 0x80 && p[2] == 0x80;
  };
  EXPECT_TRUE(same(150, 150)) << "inside the frame the photo is untouched";
  EXPECT_FALSE(same(79, 150)) << "left of the frame is veiled";
  EXPECT_FALSE(same(281, 150));
  EXPECT_FALSE(same(150, 201));
  EXPECT_EQ(shown.Row(150)[3 * 79], image::VeilValue(plain.Row(150)[3 * 79]));
  EXPECT_TRUE(grey(77, 77)) << "corner handle around bitmap column 80";
  EXPECT_TRUE(grey(83, 77));
  EXPECT_TRUE(grey(177, 77)) << "top edge handle centred on paint-box point (200, 80)";
  EXPECT_TRUE(grey(277, 137)) << "right edge handle at row 80 + 60";

  frame.Locked = true;
  view.ComposeOverlay(frame);
  EXPECT_TRUE(grey(77, 77));
  EXPECT_FALSE(grey(177, 77)) << "the lock leaves only the corner handles";

  // Dragged leftwards past its anchor: the opening is one pixel narrower on each side.
  frame.Rect = {300, 80, 100, 200};
  view.ComposeOverlay(frame);
  EXPECT_FALSE(same(80, 150));
  EXPECT_TRUE(same(82, 150));
  EXPECT_TRUE(same(278, 150));
  EXPECT_FALSE(same(280, 150));
}

// A drag composes and presents only the parts where the old and the new frame's pictures
// differ. Whatever the steps (small moves, jumps, no frame, a zoom between), the composed
// view is byte for byte the whole compose of the frame, and a screen that took only what
// was presented shows the back buffer.
TEST_F(ViewFixture, ADragComposesAndPresentsOnlyWhatChanged) {
  SetBox(760, 584);
  SetPhoto(720, 584);
  ui::PaintBox& box = main.PaintBox2;
  image::Bitmap screen;
  image::CopyBitmap(box.Canvas(), screen);
  std::mt19937 random(5);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const Guide guides[] = {Guide::None, Guide::Thirds, Guide::Golden, Guide::Diagonals,
                          Guide::Centre};
  std::optional<FrameOverlay> frame;
  int partial = 0, dragSteps = 0;
  int64_t dragArea = 0;
  for (int step = 0; step < 400; ++step) {
    const int kind = pick(0, 99);
    bool drag = false;
    if (kind < 80 && frame) {  // the pointer moved a little
      frame->Rect.Right += pick(-6, 6);
      frame->Rect.Bottom += pick(-6, 6);
      if (kind < 20) frame->Rect.Left += pick(-3, 3), frame->Rect.Top += pick(-3, 3);
      drag = true;
    } else if (kind < 92) {
      frame = FrameOverlay{{pick(-50, 800), pick(-50, 630), pick(-50, 800), pick(-50, 630)},
                           pick(0, 1) == 1,
                           guides[pick(0, 4)],
                           pick(0, 3) == 0};
    } else if (kind < 96) {
      frame.reset();
    } else {
      Type(step % 2 ? "150" : "100");
      image::CopyBitmap(box.Canvas(), screen);
    }
    const int presents = box.PresentCount();
    view.ShowFrame(frame);
    ASSERT_EQ(box.PresentCount(), presents + 1) << "step " << step;
    if (box.PresentedParts().empty()) {
      image::CopyBitmap(box.Canvas(), screen);
    } else {
      ++partial;
      int64_t area = 0;
      for (const ui::Rect& part : box.PresentedParts()) {
        for (int y = part.top; y < part.Bottom(); ++y)
          std::memcpy(screen.Row(y) + 3 * part.left, box.Canvas().Row(y) + 3 * part.left,
                      3 * size_t(part.width));
        area += int64_t{part.width} * part.height;
      }
      if (drag) ++dragSteps, dragArea += area;
    }
    image::Bitmap expected;
    if (frame) {
      DrawFrameOverlay(view.ViewBitmap, expected, *frame, view.Transform.ViewOffsetX,
                       view.Transform.ViewOffsetY, {});
    } else {
      image::CopyBitmap(view.ViewBitmap, expected);
    }
    ASSERT_EQ(Bytes(view.ComposedBitmap), Bytes(expected)) << "step " << step;
    ASSERT_EQ(Bytes(screen), Bytes(box.Canvas())) << "step " << step;
  }
  EXPECT_GT(partial, 250) << "most steps were put on the screen in parts";
  ASSERT_GT(dragSteps, 0);
  EXPECT_LT(dragArea / dragSteps, 760 * 584 / 8) << "a drag step presents a small part of the box";
}

TEST_F(ViewFixture, TheViewAveragedDuringTheLoadIsTheOneBuildViewMakes) {
  struct Case {
    int width, height, boxWidth, boxHeight;
  };
  const Case cases[] = {{1600, 1200, 760, 584}, {1001, 1500, 673, 464}, {3000, 601, 760, 584}};
  for (const auto& c : cases) {
    const auto plain = image::testing::EncodeJpeg(
        {c.width, c.height}, image::testing::TestPicture(c.width, c.height, 3));
    // Stored in each orientation: the view is averaged from the stored rows all the same.
    for (uint32_t orientation = 1; orientation <= 8; ++orientation) {
      SetBox(c.boxWidth, c.boxHeight);
      const std::string path = TempPath("stream.jpg");
      image::testing::WriteFile(
          path, image::testing::WithExif(
                    plain, image::testing::BuildTiff({false, {{0x0112, 3, {orientation}}}})));
      Load(path);
      const bool swapped = orientation >= 5;
      EXPECT_EQ(view.PhotoBitmap.Width(), swapped ? c.height : c.width);
      const std::vector<uint8_t> streamed = Bytes(view.ViewBitmap);
      view.BuildView();
      EXPECT_EQ(Bytes(view.ViewBitmap), streamed)
          << c.width << "x" << c.height << " orientation " << orientation;
      std::remove(path.c_str());
    }
  }
}

// A frame belongs to the photo it was drawn on: the next photo comes up without one, and
// its picture carries no veil.
TEST_F(WindowViewFixture, ALoadClearsTheFrameOfThePhotoBefore) {
  SetBox(760, 584);
  const std::string first = TempPath("first.jpg"), second = TempPath("second.jpg");
  image::testing::WritePhoto(first, 400, 300);
  image::testing::WritePhoto(second, 300, 400);
  Load(first);
  main.Crop.Frame.Exists = true;
  main.Crop.Frame.PhotoRect = {10, 10, 200, 150};
  view.BuildView();
  ASSERT_NE(Bytes(view.ComposedBitmap), Bytes(view.ViewBitmap)) << "the frame is drawn";

  Load(second);
  EXPECT_FALSE(main.Crop.Frame.Exists);
  EXPECT_EQ(Bytes(view.ComposedBitmap), Bytes(view.ViewBitmap)) << "no veil, no handles";
  std::remove(first.c_str());
  std::remove(second.c_str());
}

TEST_F(ViewFixture, GrayscaleAndRepeatedLoads) {
  SetBox(760, 584);
  const std::string path = TempPath("gray.jpg");
  image::testing::WritePhoto(path, 300, 200, 1);

  Load(path);
  ASSERT_EQ(view.PhotoBitmap.Format(), image::PixelFormat::Pal8);
  EXPECT_LE(view.PhotoBitmap.PaletteSize(), 236);
  std::set<uint8_t> levels;
  for (int y = 0; y < 200; ++y)
    levels.insert(view.PhotoBitmap.Row(y), view.PhotoBitmap.Row(y) + 300);
  EXPECT_LE(levels.size(), 236u);
  EXPECT_EQ(view.ViewBitmap.Format(), image::PixelFormat::Bgr24);

  const geometry::ViewTransform first = view.Transform;
  const std::vector<uint8_t> firstPixels = Bytes(view.ComposedBitmap);
  Type("200");
  Load(path);
  EXPECT_DOUBLE_EQ(view.Transform.Zoom, first.Zoom);
  EXPECT_EQ(view.Transform.ViewWidth, first.ViewWidth);
  EXPECT_EQ(Bytes(view.ComposedBitmap), firstPixels);
  std::remove(path.c_str());
}

// Every file that is not opened says why, in the interface language, and never touches the
// photo being worked on: caption, status, frame and pixels stay as they were.
TEST_F(WindowViewFixture, EveryRefusedOpenSaysWhyAndKeepsThePhotoBeingWorkedOn) {
  std::vector<std::string> boxes;
  this->app.OnMessageBox = [&](const std::string& text, const std::string&, unsigned) {
    boxes.push_back(text);
    return ui::mb::IdOk;
  };
  SetBox(760, 584);
  const std::string good = TempPath("kept.jpg");
  image::testing::WritePhoto(good, 64, 48);
  image::testing::EncodeOptions o;
  o.width = 8, o.height = 8;
  const auto valid = image::testing::EncodeJpeg(o, image::testing::TestPicture(8, 8, 3));
  const size_t sof = image::testing::FindMarker(valid, 0xC0);
  ASSERT_NE(sof, std::string::npos);
  auto huge = valid;
  huge[sof + 3] = 0xFF, huge[sof + 4] = 0xDC, huge[sof + 5] = 0xFF, huge[sof + 6] = 0xDC;
  auto twelveBit = valid;
  twelveBit[sof + 2] = 12;
  auto lossless = valid;
  lossless[sof - 1] = 0xC3;
  const std::vector<uint8_t> cutInTheHeader(valid.begin(), valid.begin() + 24);
  image::testing::EncodeOptions two = o;
  two.components = 2;
  const std::string prefix = "Не удалось открыть «framix_view_refused.jpg»: ";
  const struct {
    const char* name;
    std::optional<std::vector<uint8_t>> bytes;  // none: no such file
    std::string says;
  } cases[] = {
      {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, "это не фотография JPEG."},
      {"a PNG", std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
       "это не фотография JPEG."},
      {"no such file", std::nullopt,
       "файла нет, он занят другой программой или недоступен для чтения."},
      {"empty", std::vector<uint8_t>{}, "файл пуст."},
      {"cut in its header", cutInTheHeader, "файл JPEG повреждён."},
      {"65500 x 65500", huge,
       "в нём 65500 × 65500 пикселей, а открываются фотографии не больше 268 мегапикселей."},
      {"12-bit", twelveBit, "в нём 12-битные отсчёты, а открываются только 8-битные фотографии."},
      {"lossless", lossless, "он сжат без потерь или иерархически, такие файлы не поддерживаются."},
      {"two components", image::testing::EncodeJpeg(two, image::testing::TestPicture(8, 8, 2)),
       "в нём цветовых компонент: 2; открываются только серые, цветные и CMYK-фотографии."},
  };

  main.SetCaption("Фрамикс");
  Load(good);
  main.Crop.Frame.Exists = true;
  main.Crop.Frame.PhotoRect = {4, 5, 30, 40};
  view.BuildView();
  const auto photo = Bytes(view.PhotoBitmap);
  const auto composed = Bytes(view.ComposedBitmap);
  const auto canvas = Bytes(main.PaintBox2.Canvas());
  for (const auto& c : cases) {
    const std::string path = TempPath("refused.jpg");
    std::remove(path.c_str());
    if (c.bytes) image::testing::WriteFile(path, *c.bytes);
    boxes.clear();
    EXPECT_FALSE(view.LoadPhoto(path)) << c.name;
    EXPECT_FALSE(view.Loading()) << c.name;
    EXPECT_EQ(boxes, std::vector<std::string>{prefix + c.says}) << c.name;
    EXPECT_TRUE(view.PhotoLoaded) << c.name;
    EXPECT_EQ(main.Caption(), good) << c.name;
    EXPECT_EQ(main.StatusBar1.Panels()[0].text, " 64x48") << c.name;
    EXPECT_TRUE(main.Crop.Frame.Exists) << c.name;
    EXPECT_EQ(main.Crop.Frame.PhotoRect.Right, 30) << c.name;
    EXPECT_EQ(Bytes(view.PhotoBitmap), photo) << c.name;
    EXPECT_EQ(Bytes(view.ComposedBitmap), composed) << c.name;
    EXPECT_EQ(Bytes(main.PaintBox2.Canvas()), canvas) << c.name;
    std::remove(path.c_str());
  }
  std::remove(good.c_str());
}

// A photo whose file ends before its picture opens with what there is, and the status bar
// says that the rest is missing, also with a frame drawn; a whole photo says nothing.
TEST_F(WindowViewFixture, APhotoWhoseFileEndsEarlyOpensWithANote) {
  SetBox(760, 584);
  const std::string path = TempPath("cut.jpg");
  auto jpeg = image::testing::EncodeJpeg({.width = 640, .height = 480},
                                         image::testing::TestPicture(640, 480, 3));
  const auto whole = jpeg;
  jpeg.resize(jpeg.size() / 2);
  image::testing::WriteFile(path, jpeg);
  Load(path);
  EXPECT_TRUE(view.PhotoLoaded);
  EXPECT_TRUE(view.PhotoIncomplete);
  EXPECT_EQ(main.StatusBar1.Panels()[0].text, " 640x480");
  EXPECT_EQ(main.StatusBar1.Panels()[1].text, "Файл обрывается: остаток фотографии серый.");
  main.PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, 100, 100);
  main.PaintBox2.UserMouseMove(ui::ssLeft, 200, 180);
  main.PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, 200, 180);
  EXPECT_EQ(main.StatusBar1.Panels()[1].text.rfind(
                "Файл обрывается: остаток фотографии серый.  Рамка ", 0),
            0u)
      << main.StatusBar1.Panels()[1].text;

  image::testing::WriteFile(path, whole);
  Load(path);
  EXPECT_FALSE(view.PhotoIncomplete);
  EXPECT_EQ(main.StatusBar1.Panels()[1].text, "");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace framix::view

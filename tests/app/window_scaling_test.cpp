// The three windows on screens of 100 % to 200 % scale, headless: every control where the
// 96-DPI layout puts it, scaled; nothing overlapping at the size a window opens at nor at
// the least the main window accepts; every caption fitting its control by the stand-in
// measure, in both languages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/batch_window.h"
#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "app/stand_in_text.h"
#include "app/three_windows.h"
#include "app/window_checks.h"
#include "crop/frame_hit_test.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace framix {
namespace {

using ui::ScaleForDpi;
using window_testing::CutCaptions;
using window_testing::Overlaps;

constexpr int kDpis[] = {96, 120, 144, 192};
constexpr const char* kLanguages[] = {"ru", "en"};

// A headless application on a screen of the given DPI.
struct ScreenAt {
  ui::Application app;
  explicit ScreenAt(int dpi) { app.ScreenDpi = dpi; }
};

// The three windows opened on a screen of the given DPI, in the given language.
struct ScaledWindows : ScreenAt, window_testing::ThreeWindows {
  ScaledWindows(int dpi, const char* lang) : ScreenAt(dpi), ThreeWindows(app, lang) {
    for (ui::Form* f : ThreeWindows::Forms()) f->Show();
    main->OpenBatch({});
  }
  // The three, and the batch window the main window opens.
  std::vector<ui::Form*> Forms() {
    std::vector<ui::Form*> forms = ThreeWindows::Forms();
    forms.push_back(main->BatchWindow());
    return forms;
  }
};

// Every control of the window whose place the layout alone decides: not aligned, and not
// placed again by the resize handler.
void ForEachPlacedControl(ui::Control& parent, const std::function<void(ui::Control&)>& f) {
  for (ui::Control* c : parent.Children()) {
    const std::string name = c->Name;
    const bool relaid = name == "PaintBox2" || name == "ScrollBar1" || name == "ScrollBar2";
    if (c->LayoutBounds() && c->GetAlign() == ui::Align::None && !relaid) f(*c);
    ForEachPlacedControl(*c, f);
  }
}

TEST(WindowScaling, EveryControlIsItsLayoutScaled) {
  for (const int dpi : kDpis) {
    ScaledWindows w(dpi, "ru");
    auto s = [dpi](int at96) { return ScaleForDpi(at96, dpi); };
    const std::string at = " at " + std::to_string(dpi) + " dpi";
    int checked = 0;
    for (ui::Form* form : w.Forms()) {
      EXPECT_EQ(form->Dpi(), dpi) << form->Name << at;
      ForEachPlacedControl(*form, [&](ui::Control& c) {
        EXPECT_EQ(c.Bounds(), ScaleForDpi(*c.LayoutBounds(), dpi)) << c.Name << at;
        ++checked;
      });
    }
    EXPECT_GT(checked, 40) << at;

    // Aligned controls keep the extent the layout gives them across their alignment.
    auto scaled = [dpi](const ui::Control& c) { return ScaleForDpi(*c.LayoutBounds(), dpi); };
    TfmQvFramix& m = *w.main;
    EXPECT_EQ(m.ClientWidth(), s(985)) << at;
    EXPECT_EQ(m.ClientHeight(), s(620)) << at;
    EXPECT_EQ(m.Panel1.Width(), scaled(m.Panel1).width) << at;
    EXPECT_EQ(m.StatusBar1.Height(), scaled(m.StatusBar1).height) << at;
    EXPECT_EQ(m.gbAbout.Height(), scaled(m.gbAbout).height) << at;
    EXPECT_EQ(m.gbAbout.Bounds().Bottom(), m.Panel2.Height()) << at;
    // The photo area: the box with the scroll bars' room beside and below it.
    EXPECT_EQ(m.PaintBox2.Bounds(), (ui::Rect{0, 0, s(985) - m.Panel1.Width() - s(17),
                                              s(620) - m.StatusBar1.Height() - s(17)}))
        << at;
    const int boxWidth = m.PaintBox2.Width(), boxHeight = m.PaintBox2.Height();
    EXPECT_EQ(m.ScrollBar1.Bounds(), (ui::Rect{s(1), boxHeight, boxWidth - s(1), s(17)})) << at;
    EXPECT_EQ(m.ScrollBar2.Bounds(), (ui::Rect{boxWidth, s(1), s(17), boxHeight - s(1)})) << at;
    EXPECT_EQ(m.sbsm.Glyph().Width(), s(16)) << at;
    EXPECT_EQ(m.sbsp.Glyph().Height(), s(15)) << at;
    EXPECT_EQ(m.Crop.HandleReach, s(kHandleReach)) << at;
    EXPECT_EQ(w.dialog->ClientWidth(), s(367)) << at;
    EXPECT_EQ(w.dialog->ClientHeight(), s(120)) << at;
    EXPECT_EQ(w.dialog->btnYes.Glyph().Width(), s(16)) << at;
    EXPECT_EQ(w.feedback->Panel1.Height(), scaled(w.feedback->Panel1).height) << at;
    EXPECT_EQ(w.feedback->WebBrowser1.Bounds().Bottom(), w.feedback->ClientHeight()) << at;
  }
}

// The About group hangs from the column's bottom: the least height the window takes keeps
// it below the Save button, and one pixel less is refused.
TEST(WindowScaling, NothingOverlapsAtTheOpenedOrTheLeastSize) {
  for (const int dpi : kDpis)
    for (const char* lang : kLanguages) {
      ScaledWindows w(dpi, lang);
      const std::string at = std::string(lang) + " at " + std::to_string(dpi) + " dpi";
      for (ui::Form* form : w.Forms())
        EXPECT_EQ(Overlaps(*form), std::vector<std::string>{}) << form->Name << ", " << at;

      TfmQvFramix& m = *w.main;
      const auto frame = w.app.FrameFor(m.Border, dpi);
      const int least = m.MinClientHeight() + frame.dy, narrowest = m.MinClientWidth() + frame.dx;
      m.UserResize(narrowest, least - 1);
      EXPECT_EQ(m.ClientHeight(), ScaleForDpi(620, dpi)) << "refused, " << at;
      m.UserResize(narrowest - 1, least);
      EXPECT_EQ(m.ClientHeight(), ScaleForDpi(620, dpi)) << "refused, " << at;
      m.UserResize(narrowest, least);
      ASSERT_EQ(m.Width(), narrowest) << at;
      ASSERT_EQ(m.Height(), least) << at;
      EXPECT_EQ(Overlaps(m), std::vector<std::string>{}) << "at the least size, " << at;
      EXPECT_GE(m.gbAbout.Top() - m.btnSave.Bounds().Bottom(), m.Scaled(TfmQvFramix::kMinAboutGap))
          << at;
    }
}

TEST(WindowScaling, CaptionsFitByTheStandInMeasure) {
  for (const int dpi : kDpis)
    for (const char* lang : kLanguages) {
      ScaledWindows w(dpi, lang);
      for (ui::Form* form : w.Forms())
        EXPECT_EQ(CutCaptions(*form, window_testing::StandInMeasure), std::vector<std::string>{})
            << form->Name << ", " << lang << " at " << dpi << " dpi";
      // Without scaling, "Lossless" stands where the unit boxes were.
      w.main->chbWithoutScaling.UserClick();
      ASSERT_TRUE(w.main->chbLossless.Visible());
      EXPECT_EQ(Overlaps(*w.main), std::vector<std::string>{}) << lang << " at " << dpi << " dpi";
      EXPECT_EQ(CutCaptions(*w.main, window_testing::StandInMeasure), std::vector<std::string>{})
          << "without scaling, " << lang << " at " << dpi << " dpi";
    }
}

// Moved to a screen of another scale, the window is laid out from its 96-DPI layout each
// time, so going there and back leaves every control where it was; the view keeps its
// zoom and the frame its photo pixels.
TEST(WindowScaling, ADpiChangeLaysTheWindowOutAgain) {
  ScaledWindows w(96, "ru");
  TfmQvFramix& m = *w.main;
  std::vector<ui::Rect> at96;
  ForEachPlacedControl(m, [&](ui::Control& c) { at96.push_back(c.Bounds()); });
  int dpiChanges = 0, resizes = 0;
  m.OnDpiChanged = [&, handler = m.OnDpiChanged] {
    ++dpiChanges;
    handler();
  };
  m.OnResize = [&, handler = m.OnResize] {
    ++resizes;
    handler();
  };

  m.View.PhotoBitmap.Reset(3000, 2000);
  m.View.PhotoLoaded = true;
  m.View.ApplyZoom(view::ZoomChoice::FitToBox);
  const double zoom = m.View.Transform.Zoom;

  const ui::Rect suggested{100, 50, 1500, 1000};
  m.ChangeDpi(144, suggested);
  EXPECT_EQ(dpiChanges, 1);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(m.Bounds(), suggested) << "the size the system suggests, whatever the minimum";
  const auto frame = w.app.FrameFor(m.Border, 144);
  EXPECT_EQ(m.ClientWidth(), 1500 - frame.dx);
  EXPECT_EQ(m.PaintBox2.Width(), m.ClientWidth() - m.Panel1.Width() - ScaleForDpi(17, 144));
  EXPECT_EQ(m.btnSave.Bounds(), ScaleForDpi(*m.btnSave.LayoutBounds(), 144));
  EXPECT_EQ(m.Crop.HandleReach, 9);
  EXPECT_EQ(m.View.Transform.Zoom, zoom) << "the zoom is in screen pixels per photo pixel";
  EXPECT_EQ(m.View.ViewBitmap.Width(), m.View.Transform.ViewWidth);
  EXPECT_EQ(m.View.Transform.ViewOffsetX, (m.PaintBox2.Width() - m.View.Transform.ViewWidth) / 2)
      << "centred in the new box";

  m.ChangeDpi(120);
  m.ChangeDpi(96);
  EXPECT_EQ(dpiChanges, 3);
  std::vector<ui::Rect> back;
  ForEachPlacedControl(m, [&](ui::Control& c) { back.push_back(c.Bounds()); });
  EXPECT_EQ(back, at96);
  EXPECT_EQ(m.Crop.HandleReach, kHandleReach);
  EXPECT_EQ(m.sbsm.Glyph().Width(), 16);
}

}  // namespace
}  // namespace framix

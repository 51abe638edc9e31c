#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "format/number_format.h"
#include "geometry/rect_printers.h"
#include "platform/fake/fake_services.h"
#include "platform/scratch_folder.h"
#include "ui/application.h"
#include "ui/event.h"
#include "view/load_pump.h"

namespace framix::window_testing {

// The main window headless with a 1600 x 1200 photo fitted into an 800 x 600 box: zoom 0.5,
// no margins, so photo pixels are twice the paint-box pixels and the bounds are 0..799 and
// 0..599. Input goes through the controls' User* calls, as the real windows send it.
struct PhotoWindow : ::testing::Test {
  using Rect = CropFrame::ViewRectangle;

  ui::Application app;
  platform::FakeServices os;
  TfmQvFramix main{app, os.services};
  view::PhotoView& view = main.View;
  CropFrame& frame = main.Crop.Frame;
  std::vector<std::string> errors;
  std::vector<std::string> boxes;  // the texts of the message boxes shown

  void SetUp() override {
    format::SetDecimalSeparator('.');
    app.OnException = [this](const std::exception& e) { errors.push_back(e.what()); };
    app.OnMessageBox = [this](const std::string& text, const std::string&, unsigned) {
      boxes.push_back(text);
      return ui::mb::IdOk;
    };
    app.CreateForm(main);
    main.PaintBox2.SetBounds({0, 0, 800, 600});
    main.ScrollBar1.SetBounds({1, 600, 800, 17});
    main.ScrollBar2.SetBounds({800, 1, 17, 600});
    view.PhotoBitmap.Reset(1600, 1200);
    for (int y = 0; y < 1200; ++y) {
      uint8_t* row = view.PhotoBitmap.Row(y);
      for (int i = 0; i < 3 * 1600; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 13);
    }
    view.PhotoLoaded = true;
    view.ApplyZoom(view::ZoomChoice::FitToBox);
    view.RepaintView(view::Backdrop::Clear);
  }
  void TearDown() override { format::SetDecimalSeparator('.'); }

  void Press(int x, int y, ui::MouseButton b = ui::MouseButton::Left,
             ui::ShiftState s = ui::ssLeft) {
    main.PaintBox2.UserMouseDown(b, s, x, y);
  }
  void Move(int x, int y, ui::ShiftState s = ui::ssLeft) { main.PaintBox2.UserMouseMove(s, x, y); }
  void Release(int x, int y, ui::MouseButton b = ui::MouseButton::Left) {
    main.PaintBox2.UserMouseUp(b, ui::ssNone, x, y);
  }
  // Draws a frame from (l, t) to (r, b) with the lock off, and puts the lock back without
  // its click, which would fit the frame to the proportion: the frame stays as drawn, out
  // of proportion, for the rules that meet such a frame. It is shown as the lock draws it.
  void DrawFrame(int l, int t, int r, int b) {
    const bool locked = main.chbSaveProporsion.Checked();
    {
      ui::Detached quiet(main.chbSaveProporsion.OnClick);
      main.chbSaveProporsion.SetChecked(false);
      Press(l, t);
      Move(r, b);
      Release(r, b);
      main.chbSaveProporsion.SetChecked(locked);
    }
    view.ShowFrame(view::FrameOverlay{frame.ViewRect, main.chbSaveProporsion.Checked()});
    ASSERT_EQ(frame.ViewRect, (Rect{l, t, r, b}));
  }
  // A key pressed in a control (the photo unless told); what is left of it afterwards, 0
  // when a handler took it.
  uint16_t Key(uint16_t key, ui::ShiftState shift = ui::ssNone) {
    return KeyIn(main.PaintBox2, key, shift);
  }
  static uint16_t KeyIn(ui::Control& control, uint16_t key, ui::ShiftState shift) {
    control.UserKeyDown(key, shift);
    return key;
  }
  void Wheel(int delta, int x, int y, ui::ShiftState shift = ui::ssNone,
             ui::WheelAxis axis = ui::WheelAxis::Vertical) {
    main.PaintBox2.UserMouseWheel(axis, shift, delta, x, y);
  }
};

// The main window headless over real photo files, in a scratch folder of the test's own,
// started from C:\Framix\Framix.exe (its settings file beside it). Every message box's text
// is kept and answered, every exception a handler lets through is kept. ShowWindow makes the
// window, once the test has set up what its creation reads.
struct FileWindow : ::testing::Test {
  ui::Application app;
  platform::FakeServices os;
  std::unique_ptr<TfmQvFramix> main;
  platform::testing::ScratchFolder dir;
  const std::string ini = "C:\\Framix\\Framix.ini";
  std::vector<std::string> boxes;
  std::vector<std::string> errors;
  // The message boxes' answers, in turn; once none is left, what `answer` gives.
  std::vector<int> answers;
  std::function<int(unsigned flags)> answer = [](unsigned) { return ui::mb::IdOk; };

  explicit FileWindow(const std::string& folder) : dir(folder) {}

  void SetUp() override {
    format::SetDecimalSeparator('.');
    os.process.executablePath = "C:\\Framix\\Framix.exe";
    app.OnMessageBox = [this](const std::string& text, const std::string&, unsigned flags) {
      boxes.push_back(text);
      if (answers.empty()) return answer(flags);
      const int given = answers.front();
      answers.erase(answers.begin());
      return given;
    };
    app.OnException = [this](const std::exception& e) { errors.push_back(e.what()); };
  }
  void TearDown() override { format::SetDecimalSeparator('.'); }

  // A new main window, made and shown.
  TfmQvFramix& ShowWindow() {
    main = std::make_unique<TfmQvFramix>(app, os.services);
    app.CreateForm(*main);
    main->Show();
    return *main;
  }
  // The open button with the dialog's answer, and the message loop until the photo is shown
  // whole.
  void Open() {
    main->btnOpenClick();
    view::testing::FinishLoading(os.threads, main->View);
  }
  void OpenPhoto(const std::string& path) {
    os.dialogs.answer = path;
    Open();
  }
  // A frame on these photo pixels, as the mouse leaves one.
  void Frame(double l, double t, double r, double b) {
    main->Crop.Frame.PhotoRect = {l, t, r, b};
    main->Crop.Frame.Exists = true;
  }
  void ClickSave() {
    app.Dispatch([this] { main->btnSaveClick(); });
  }
};

}  // namespace framix::window_testing

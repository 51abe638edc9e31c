// The crop frame driven by real mouse messages on the real paint box: the same drag as a
// headless run gives the same frame, and the paint box shows the system's size cursors.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "app/win32/real_application.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"
#include "ui/win32/win32_backend.h"

namespace framix {
namespace {

using ui::win32::WindowOf;

// A 1600 x 1200 photo fitted into the box: zoom 0.475 with a top margin, so the frame's
// conversions round and offset.
void SetPhoto(TfmQvFramix& main) {
  view::PhotoView& view = main.View;
  view.PhotoBitmap.Reset(1600, 1200);
  for (int y = 0; y < 1200; ++y) {
    uint8_t* row = view.PhotoBitmap.Row(y);
    // Three bytes per pixel, 4800 per row; the cast wraps i * 5 + y * 3 modulo 256, so
    // neighbouring pixels and rows differ and the photo is not one flat colour.
    for (int i = 0; i < 3 * 1600; ++i) row[i] = static_cast<uint8_t>(i * 5 + y * 3);
  }
  view.PhotoLoaded = true;
  view.ApplyZoom(view::ZoomChoice::FitToBox);
  view.RepaintView(view::Backdrop::Clear);
}

// The main window on the real backend, and a headless one with the same paint box and
// bars, both showing the photo of SetPhoto.
struct RealAndHeadless {
  // Members are built in declaration order and destroyed in reverse, so each window is made after
  // its application and fake services and is gone before them.
  win32_testing::RealApplication realApp;
  platform::FakeServices os;
  TfmQvFramix real{realApp.app, os.services};
  ui::Application headlessApp;
  platform::FakeServices headlessOs;
  TfmQvFramix headless{headlessApp, headlessOs.services};

  RealAndHeadless() {
    realApp.app.CreateForm(real);
    real.Show();
    SetPhoto(real);
    headlessApp.CreateForm(headless);
    // The real window is shown and laid out by now, so copying its paint box and scroll bar bounds
    // gives the headless window the same box to fit the photo into.
    headless.PaintBox2.SetBounds(real.PaintBox2.Bounds());
    headless.ScrollBar1.SetBounds(real.ScrollBar1.Bounds());
    headless.ScrollBar2.SetBounds(real.ScrollBar2.Bounds());
    // The headless photo is set only after the bounds are copied, so that its fit is made against
    // the copied size.
    SetPhoto(headless);
  }
};

// Down, Move and Up are the left button; RightDown and RightUp press and release the right button
// while the left one stays held.
enum class Input { Down, Move, Up, RightDown, RightUp };
struct Event {
  Input input;
  int x, y;
};

// Draw a locked frame towards the upper left, move it beyond the photo's left edge and
// back, resize it by a corner, and press the right button during a move.
const std::vector<Event> kDrag = {
    {Input::Down, 400, 300},    {Input::Move, 300, 250},      {Input::Move, 150, 120},
    {Input::Up, 150, 120},      {Input::Down, 250, 200},      {Input::Move, -60, 210},
    {Input::Move, 40, 215},     {Input::Move, 260, 220},      {Input::Up, 260, 220},
    {Input::Down, 410, 320},    {Input::Move, 700, 700},      {Input::Up, 700, 700},
    {Input::Down, 300, 300},    {Input::RightDown, 320, 310}, {Input::Move, 330, 290},
    {Input::RightUp, 330, 290}, {Input::Move, 500, 500},      {Input::Up, 500, 500},
};

// Feeds one event to the headless paint box with the button state a real message implies: left
// held during moves and the right press, nothing held after the left release, and left still held
// when the right button comes up.
void PlayHeadless(ui::PaintBox& box, const Event& e) {
  using ui::MouseButton;
  switch (e.input) {
    case Input::Down:
      box.UserMouseDown(MouseButton::Left, ui::ssLeft, e.x, e.y);
      break;
    case Input::Move:
      box.UserMouseMove(ui::ssLeft, e.x, e.y);
      break;
    case Input::Up:
      box.UserMouseUp(MouseButton::Left, ui::ssNone, e.x, e.y);
      break;
    case Input::RightDown:
      box.UserMouseDown(MouseButton::Right, ui::ssLeft | ui::ssRight, e.x, e.y);
      break;
    case Input::RightUp:
      box.UserMouseUp(MouseButton::Right, ui::ssLeft, e.x, e.y);
      break;
  }
}

void PlayMessages(HWND box, const Event& e) {
  // -60 is sent as the word 0xFFC4, so the box has to read the coordinate back as signed for the
  // drag past the left edge to match the headless run.
  const LPARAM at = MAKELPARAM(e.x, e.y);  // negative coordinates travel as 16-bit values
  switch (e.input) {
    case Input::Down:
      // The MK_ flags in wParam mirror the shift states PlayHeadless passes: MK_LBUTTON for
      // ssLeft, both flags for ssLeft | ssRight, zero for ssNone.
      SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
      break;
    case Input::Move:
      SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, at);
      break;
    case Input::Up:
      SendMessageW(box, WM_LBUTTONUP, 0, at);
      break;
    case Input::RightDown:
      SendMessageW(box, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, at);
      break;
    case Input::RightUp:
      SendMessageW(box, WM_RBUTTONUP, MK_LBUTTON, at);
      break;
  }
}

TEST(CropFrameWin32, RealMouseMessagesDragAsTheHeadlessWindowDoes) {
  RealAndHeadless w;
  TfmQvFramix& real = w.real;
  TfmQvFramix& headless = w.headless;
  HWND box = WindowOf(real.PaintBox2);
  ASSERT_NE(box, nullptr);
  // Equal zoom shows the two fits agree; a nonzero vertical offset shows the top margin is there,
  // so the comparisons below exercise the offset and rounding in the frame's conversions.
  ASSERT_EQ(real.View.Transform.Zoom, headless.View.Transform.Zoom);
  ASSERT_NE(real.View.Transform.ViewOffsetY, 0);

  // Comparing after every event, not only at the end, points a failure at the first event where
  // the real and headless frames part.
  for (const Event& e : kDrag) {
    PlayMessages(box, e);
    PlayHeadless(headless.PaintBox2, e);
    const auto& r = real.Crop.Frame.ViewRect;
    const auto& h = headless.Crop.Frame.ViewRect;
    EXPECT_EQ(r, h) << "after the event at " << e.x << "," << e.y << ": " << r.Left << "," << r.Top
                    << "," << r.Right << "," << r.Bottom;
  }
  EXPECT_EQ(GetCapture(), nullptr) << "the release gave the mouse back";
  EXPECT_TRUE(real.Crop.Frame.Exists);
  EXPECT_EQ(real.Crop.Frame.PhotoRect, headless.Crop.Frame.PhotoRect);
  EXPECT_GT(real.Crop.Frame.PhotoRect.Right, real.Crop.Frame.PhotoRect.Left);
  EXPECT_TRUE(w.realApp.errors.empty());

  // Hovering: the control's cursor, and the system cursor the box sets for it.
  struct Hover {
    int dx, dy;  // from the frame's top-left corner
    ui::Cursor cursor;
    LPCWSTR shape;
  };
  const auto& f = real.Crop.Frame.ViewRect;
  // Three points relative to the frame's top-left corner: (-3, 2) lies just outside it and expects
  // the NW-SE cursor, (width + 2, -1) lies just past the top-right corner and expects NE-SW, and
  // (20, 20) lies inside and expects the move cursor.
  for (const Hover& h : {Hover{-3, 2, ui::Cursor::SizeNWSE, IDC_SIZENWSE},
                         Hover{f.Right - f.Left + 2, -1, ui::Cursor::SizeNESW, IDC_SIZENESW},
                         Hover{20, 20, ui::Cursor::SizeAll, IDC_SIZEALL}}) {
    // wParam 0 means no button is down, so this is a hover and not a drag.
    SendMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(f.Left + h.dx, f.Top + h.dy));
    EXPECT_EQ(real.PaintBox2.GetCursor(), h.cursor) << h.dx << "," << h.dy;
    // WM_SETCURSOR with HTCLIENT asks the box to set the cursor for its client area; LoadCursorW
    // with a null instance returns the shared system cursor, so the handles can be compared
    // directly.
    SendMessageW(box, WM_SETCURSOR, reinterpret_cast<WPARAM>(box),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, h.shape)) << h.dx << "," << h.dy;
  }
}

// Keys and the wheel as Windows sends them: WM_KEYDOWN to the photo (modifiers from the
// thread's key state), WM_MOUSEWHEEL to the main window with the pointer in screen
// coordinates over the photo.
struct Gesture {
  enum Kind { Down, Move, Up, Key, Wheel } kind;
  // x and y are box coordinates for mouse and wheel gestures; the key, modifier and delta fields
  // default to zero for gestures that do not use them.
  int x = 0, y = 0;       // on the paint box
  UINT vk = 0;            // Key
  ui::ShiftState held{};  // Key, Wheel: Shift and Ctrl
  int delta = 0;          // Wheel
};

// Sets Shift and Ctrl in the thread's keyboard state, high bit 0x80 meaning down, for the length
// of one WM_KEYDOWN with a repeat count of one, so a handler reading the key state sees the
// modifiers; the two previous entries are then restored so later gestures start from the keyboard
// as it was.
void SendKey(HWND box, UINT vk, ui::ShiftState held) {
  BYTE state[256];
  GetKeyboardState(state);
  const BYTE shift = state[VK_SHIFT], control = state[VK_CONTROL];
  state[VK_SHIFT] = (held & ui::ssShift) ? 0x80 : 0;
  state[VK_CONTROL] = (held & ui::ssCtrl) ? 0x80 : 0;
  SetKeyboardState(state);
  SendMessageW(box, WM_KEYDOWN, vk, 1);
  state[VK_SHIFT] = shift;
  state[VK_CONTROL] = control;
  SetKeyboardState(state);
}

void PlayMessages(HWND window, HWND box, const Gesture& e) {
  const LPARAM at = MAKELPARAM(e.x, e.y);
  switch (e.kind) {
    case Gesture::Down:
      SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
      break;
    case Gesture::Move:
      SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, at);
      break;
    case Gesture::Up:
      SendMessageW(box, WM_LBUTTONUP, 0, at);
      break;
    case Gesture::Key:
      SendKey(box, e.vk, e.held);
      break;
    case Gesture::Wheel: {
      POINT screen{e.x, e.y};
      // WM_MOUSEWHEEL carries the pointer in screen coordinates and goes to the main window, so
      // the box point is converted first; the headless call gets the box point unchanged.
      ClientToScreen(box, &screen);
      const WORD keys =
          ((e.held & ui::ssCtrl) ? MK_CONTROL : 0) | ((e.held & ui::ssShift) ? MK_SHIFT : 0);
      // Casting the delta to WORD keeps its two's complement form: -120 travels as 0xFF88 in the
      // high word.
      SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(e.delta)),
                   MAKELPARAM(screen.x, screen.y));
      break;
    }
  }
}

void PlayHeadless(ui::PaintBox& box, const Gesture& e) {
  switch (e.kind) {
    case Gesture::Down:
      box.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, e.x, e.y);
      break;
    case Gesture::Move:
      box.UserMouseMove(ui::ssLeft, e.x, e.y);
      break;
    case Gesture::Up:
      box.UserMouseUp(ui::MouseButton::Left, ui::ssNone, e.x, e.y);
      break;
    case Gesture::Key: {
      uint16_t key = static_cast<uint16_t>(e.vk);
      box.UserKeyDown(key, e.held);
      break;
    }
    case Gesture::Wheel:
      box.UserMouseWheel(ui::WheelAxis::Vertical, e.held, e.delta, e.x, e.y);
      break;
  }
}

TEST(CropFrameWin32, RealKeysAndWheelMoveAndZoomAsTheHeadlessWindowDoes) {
  RealAndHeadless w;
  TfmQvFramix& real = w.real;
  TfmQvFramix& headless = w.headless;
  HWND window = WindowOf(real), box = WindowOf(real.PaintBox2);
  ASSERT_NE(box, nullptr);

  const ui::ShiftState none = ui::ssNone, shift = ui::ssShift, ctrl = ui::ssCtrl;
  // A frame drawn from (100, 80) to (300, 200), then keys with and without Shift and Ctrl, two
  // Ctrl wheel notches and a plain one over (200, 150), a second drag with Escape pressed before
  // its release, and Ctrl+A.
  const std::vector<Gesture> inputs = {
      {Gesture::Down, 100, 80},
      {Gesture::Move, 300, 200},
      {Gesture::Up, 300, 200},
      {Gesture::Key, 0, 0, VK_RIGHT, none},
      {Gesture::Key, 0, 0, VK_RIGHT, none},
      {Gesture::Key, 0, 0, VK_RIGHT, none},
      {Gesture::Key, 0, 0, VK_DOWN, shift},
      {Gesture::Key, 0, 0, VK_RIGHT, ctrl},
      {Gesture::Key, 0, 0, VK_DOWN, ctrl},
      {Gesture::Wheel, 200, 150, 0, ctrl, 120},
      {Gesture::Wheel, 200, 150, 0, ctrl, 120},
      {Gesture::Wheel, 200, 150, 0, none, -120},
      {Gesture::Down, 200, 150},
      {Gesture::Move, 260, 190},
      {Gesture::Key, 0, 0, VK_ESCAPE, none},
      {Gesture::Up, 260, 190},
      {Gesture::Key, 0, 0, 'A', ctrl},
  };
  double drawnLeft = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const Gesture& e = inputs[i];
    // The transform before the input, so a Ctrl wheel step can be checked against the photo point
    // that lay under the pointer before it.
    const geometry::ViewTransform before = real.View.Transform;
    PlayMessages(window, box, e);
    PlayHeadless(headless.PaintBox2, e);
    const CropFrame& r = real.Crop.Frame;
    const CropFrame& h = headless.Crop.Frame;
    EXPECT_EQ(r.ViewRect, h.ViewRect) << "input " << i;
    EXPECT_EQ(r.PhotoRect, h.PhotoRect) << "input " << i;
    EXPECT_EQ(real.View.Transform.Zoom, headless.View.Transform.Zoom) << "input " << i;
    EXPECT_EQ(real.View.Transform.ViewCenterX, headless.View.Transform.ViewCenterX)
        << "input " << i;
    EXPECT_EQ(real.View.Transform.ViewCenterY, headless.View.Transform.ViewCenterY)
        << "input " << i;
    // A Ctrl wheel notch must zoom in about the pointer: the photo point under (200, 150) before
    // the step maps back to within one box pixel of (200, 150) after it.
    if (e.kind == Gesture::Wheel && (e.held & ui::ssCtrl)) {
      EXPECT_GT(real.View.Transform.Zoom, before.Zoom) << "input " << i;
      const double px = before.BoxToPhotoX(e.x), py = before.BoxToPhotoY(e.y);
      EXPECT_LE(std::abs(real.View.Transform.PhotoToBoxX(px) - e.x), 1) << "input " << i;
      EXPECT_LE(std::abs(real.View.Transform.PhotoToBoxY(py) - e.y), 1) << "input " << i;
    }
    // Input 2 is the release that ends the first drag, where the frame's photo-space left edge is
    // recorded.
    if (i == 2) {
      EXPECT_EQ(GetFocus(), box) << "the click gave the photo the keyboard";
      drawnLeft = r.PhotoRect.Left;
    }
    // Inputs 3 to 5 are the three plain right arrows, so the left edge stands three photo pixels
    // right of the rounded drawn left: a drawn left of 210.4 expects 213.
    if (i == 5) {
      EXPECT_EQ(r.PhotoRect.Left, std::round(drawnLeft) + 3) << "three photo pixels";
    }
  }
  EXPECT_TRUE(w.realApp.errors.empty());
}

}  // namespace
}  // namespace framix

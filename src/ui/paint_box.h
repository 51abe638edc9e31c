#pragma once

#include <functional>
#include <vector>

#include "image/bitmap.h"
#include "ui/control.h"

namespace framix::ui {

// An owner-drawn area. Drawing goes to a back buffer of the box's size (a top-down BGR24
// DIB) and reaches the screen only through Present, in one piece, so a repaint made of
// several drawing steps never shows half done; OnPaint runs when the window system asks
// for the box to be repainted (Invalidate, an uncovered window), and what it draws is
// presented when it returns. A detached OnPaint leaves the buffer as it is.
// While the left button is held the box captures the mouse, so moves and the release
// arrive even outside it. The box takes the keyboard focus: a press of any button gives it
// the focus, and so does the Tab key.
// Event contract: OnMouseDown/Move/Up and OnMouseWheel run only for the user's mouse,
// OnMouseDown after the press has moved the focus to the box; OnPaint runs for repaint
// requests (Invalidate, Repaint) and never for the box's own drawing calls; OnEnter and
// OnExit run when the focus moves to the box and away from it to another control of the
// same window, by code or by the user; OnKeyDown runs for every key pressed while the box
// has the focus.
class PaintBox : public Control {
 public:
  PaintBox() : Control(ControlKind::PaintBox) { SetTabStop(true); }

  std::function<void()> OnPaint;
  std::function<void(MouseButton button, ShiftState shift, int x, int y)> OnMouseDown;
  std::function<void(ShiftState shift, int x, int y)> OnMouseMove;
  std::function<void(MouseButton button, ShiftState shift, int x, int y)> OnMouseUp;
  // delta: how far the wheel turned, in kWheelNotch parts of a notch, positive away from
  // the user (or to the right); x, y: the pointer on the box.
  std::function<void(WheelAxis axis, ShiftState shift, int delta, int x, int y)> OnMouseWheel;
  std::function<void()> OnEnter;
  std::function<void()> OnExit;

  void SetBounds(const Rect& r) override;
  bool CanFocus() const override { return true; }

  // The back buffer; draw into it directly or with Draw and FillRect, then call Present().
  image::Bitmap& Canvas() { return buffer_; }
  const image::Bitmap& Canvas() const { return buffer_; }
  // Copies a bitmap (BGR24 or Pal8) with its top-left corner at x, y, clipped to the box;
  // or only a part of it (its own pixels), to where that part lies.
  void Draw(int x, int y, const image::Bitmap& bitmap);
  void Draw(int x, int y, const image::Bitmap& bitmap, const Rect& part);
  void FillRect(const Rect& r, Color color);
  // Puts the back buffer on the screen now; inside OnPaint, when the handler returns.
  void Present();
  // Puts only these parts of the back buffer on the screen, where nothing else changed
  // since the last present.
  void Present(const std::vector<Rect>& parts);
  int PresentCount() const { return presentCount_; }
  // The parts the last present put on the screen; empty: all of the box.
  const std::vector<Rect>& PresentedParts() const { return presented_; }

  // Asks for OnPaint: at once without a window, at the window's next paint with one.
  void Invalidate();
  // Runs OnPaint now and presents the result.
  void Repaint();
  bool Captured() const { return captured_; }
  // Whether the box should show that it has the focus. As Windows shows focus rectangles,
  // only once the keyboard is in use: the focus came by code or the Tab key, or a key has
  // been pressed in the box since a click gave it the focus.
  bool ShowsFocus() const { return Focused() && keyboardCues_; }

  // Input from the window system and from headless tests.
  void UserMouseDown(MouseButton button, ShiftState shift, int x, int y);
  void UserMouseMove(ShiftState shift, int x, int y);
  void UserMouseUp(MouseButton button, ShiftState shift, int x, int y);
  void UserMouseWheel(WheelAxis axis, ShiftState shift, int delta, int x, int y);
  // A repaint request; the window system presents the buffer after this returns.
  void UserPaint();
  void UserCaptureLost() { captured_ = false; }

 protected:
  void KeyDown(uint16_t& key, ShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  void Paint();
  image::Bitmap buffer_;
  bool painting_ = false;
  bool captured_ = false;
  bool pressing_ = false;
  bool keyboardCues_ = false;
  int presentCount_ = 0;
  std::vector<Rect> presented_;
};

}  // namespace framix::ui

/*
 * Owns a back buffer that is resized on SetBounds; Draw and FillRect write BGR bytes into it,
 * clipped to its size. Present counts each present, records its parts and reports a change. While
 * OnPaint runs, painting_ is set, so a Present made inside the handler does nothing and the caller
 * presents afterwards. User input reaches the handlers through App().Dispatch.
 */
#include "ui/paint_box.h"

#include <algorithm>
#include <cstring>

#include "ui/application.h"
#include "ui/event.h"

namespace framix::ui {

void PaintBox::SetBounds(const Rect& r) {
  // Compared before Control::SetBounds changes Width and Height, so a plain move keeps the buffer
  // and its pixels.
  const bool resized = r.width != Width() || r.height != Height();
  Control::SetBounds(r);
  if (!resized) return;
  // Negative sizes become an empty buffer; a new buffer starts in clBtnFace.
  buffer_.Reset(std::max(0, r.width), std::max(0, r.height));
  FillRect({0, 0, r.width, r.height}, clBtnFace);
}

void PaintBox::Draw(int x, int y, const image::Bitmap& bitmap) {
  Draw(x, y, bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
}

void PaintBox::Draw(int x, int y, const image::Bitmap& bitmap, const Rect& part) {
  // The span is where the buffer, the bitmap placed at x, y and the part shifted by x, y all
  // overlap. With x = -4, part left 2 and width 10, and a 20-wide bitmap: x0 = 0 and x1 = 8, which
  // copies bitmap columns 4 to 11.
  const int x0 = std::max({0, x, x + part.left}), y0 = std::max({0, y, y + part.top});
  const int x1 = std::min({buffer_.Width(), x + bitmap.Width(), x + part.Right()});
  const int y1 = std::min({buffer_.Height(), y + bitmap.Height(), y + part.Bottom()});
  for (int row = y0; row < y1; ++row) {
    uint8_t* out = buffer_.Row(row) + 3 * x0;
    // A buffer row maps to bitmap row row - y, and a buffer column to bitmap column col - x.
    const uint8_t* in = bitmap.Row(row - y);
    if (bitmap.Format() == image::PixelFormat::Bgr24) {
      if (x1 > x0) std::memcpy(out, in + 3 * (x0 - x), 3 * static_cast<size_t>(x1 - x0));
      continue;
    }
    // Any format other than BGR24 is read one byte per pixel, as an index into the palette.
    for (int col = x0; col < x1; ++col, out += 3) {
      const image::PaletteEntry& p = bitmap.Palette()[in[col - x]];
      out[0] = p.blue;
      out[1] = p.green;
      out[2] = p.red;
    }
  }
}

void PaintBox::FillRect(const Rect& r, Color color) {
  color = ResolveColor(color);
  // Color keeps red in its low byte and blue in its third byte, while the buffer stores blue
  // first.
  const uint8_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  const int x0 = std::max(0, r.left), y0 = std::max(0, r.top);
  const int x1 = std::min(buffer_.Width(), r.Right()), y1 = std::min(buffer_.Height(), r.Bottom());
  if (x1 <= x0 || y1 <= y0) return;
  // The first row pixel by pixel, the others copied from it.
  uint8_t* first = buffer_.Row(y0) + 3 * x0;
  for (uint8_t* out = first; out < first + 3 * size_t(x1 - x0); out += 3) {
    out[0] = blue;
    out[1] = green;
    out[2] = red;
  }
  for (int row = y0 + 1; row < y1; ++row)
    std::memcpy(buffer_.Row(row) + 3 * x0, first, 3 * size_t(x1 - x0));
}

void PaintBox::Present() {
  // Inside OnPaint the present is deferred; the caller presents when the handler returns.
  if (painting_) return;
  ++presentCount_;
  presented_.clear();
  Changed(Prop::Pixels);
}

void PaintBox::Present(const std::vector<Rect>& parts) {
  if (painting_) return;
  ++presentCount_;
  presented_ = parts;
  Changed(Prop::PixelParts);
}

void PaintBox::Invalidate() {
  // With a real window the request waits for its next paint; headless, the box paints and presents
  // at once.
  if (GetPeer()) {
    Changed(Prop::Invalidate);
  } else {
    Repaint();
  }
}

void PaintBox::Paint() {
  painting_ = true;
  // Done clears painting_ when Paint leaves, even when OnPaint throws.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{painting_};
  Fire(OnPaint);
}

void PaintBox::Repaint() {
  Paint();
  Present();
}

void PaintBox::UserPaint() {
  App().Dispatch([&] { Paint(); });
}

void PaintBox::UserMouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (!Enabled()) return;
  if (button == MouseButton::Left) {
    captured_ = true;
    Changed(Prop::Capture);
  }
  // An error of the control that loses the focus is shown; the press still counts.
  pressing_ = true;
  App().Dispatch([&] { SetFocus(); });
  pressing_ = false;
  App().Dispatch([&] { Fire(OnMouseDown, button, shift, x, y); });
}

void PaintBox::UserMouseMove(ShiftState shift, int x, int y) {
  if (!Enabled()) return;
  App().Dispatch([&] { Fire(OnMouseMove, shift, x, y); });
}

void PaintBox::UserMouseWheel(WheelAxis axis, ShiftState shift, int delta, int x, int y) {
  if (!Enabled()) return;
  App().Dispatch([&] { Fire(OnMouseWheel, axis, shift, delta, x, y); });
}

void PaintBox::KeyDown(uint16_t& key, ShiftState shift) {
  // A key pressed in the box turns focus cues on.
  keyboardCues_ = true;
  Control::KeyDown(key, shift);
}

void PaintBox::DoEnter() {
  keyboardCues_ = !pressing_;
  Fire(OnEnter);
}

void PaintBox::DoExit() {
  keyboardCues_ = false;
  Fire(OnExit);
}

void PaintBox::UserMouseUp(MouseButton button, ShiftState shift, int x, int y) {
  // The release ends the capture even on a disabled box, before the Enabled check.
  if (button == MouseButton::Left && captured_) {
    captured_ = false;
    Changed(Prop::Capture);
  }
  if (!Enabled()) return;
  App().Dispatch([&] { Fire(OnMouseUp, button, shift, x, y); });
}

}  // namespace framix::ui

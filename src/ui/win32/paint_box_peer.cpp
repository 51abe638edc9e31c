#include <windows.h>

#include <windowsx.h>

#include "ui/paint_box.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {
namespace {

// The paint box's back buffer is already a top-down 24-bit DIB, so presenting it, or the
// parts a drag changed, is one StretchDIBits each at the same size: the picture changes at
// once, never in parts.
class PaintBoxPeer : public WindowPeer {
 public:
  explicit PaintBoxPeer(PaintBox& box) : WindowPeer(box), box_(box) {
    Create(OwnClass(L"FramixPaintBox", nullptr),
           WS_CHILD | WS_CLIPSIBLINGS | (box.TabStop() ? WS_TABSTOP : 0), 0, ParentWindow());
  }

  void Sync(Prop what) override {
    if (!hwnd_) return;
    switch (what) {
      case Prop::Pixels:
      case Prop::PixelParts:
        if (!painting_) {
          HDC dc = GetDC(hwnd_);
          if (what == Prop::Pixels) {
            Blit(dc);
          } else {
            for (const Rect& part : box_.PresentedParts()) Blit(dc, part);
          }
          ReleaseDC(hwnd_, dc);
        }
        break;
      case Prop::Invalidate:
        InvalidateRect(hwnd_, nullptr, FALSE);
        break;
      case Prop::Capture:
        if (box_.Captured())
          SetCapture(hwnd_);
        else if (GetCapture() == hwnd_)
          ReleaseCapture();
        break;
      default:
        WindowPeer::Sync(what);
    }
  }

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    result = 0;
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    switch (msg) {
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        painting_ = true;
        box_.UserPaint();
        painting_ = false;
        Blit(dc);
        EndPaint(hwnd_, &ps);
        return true;
      }
      case WM_LBUTTONDOWN:
        box_.UserMouseDown(MouseButton::Left, ShiftNow(wp), x, y);
        return true;
      case WM_RBUTTONDOWN:
        box_.UserMouseDown(MouseButton::Right, ShiftNow(wp), x, y);
        return true;
      case WM_MBUTTONDOWN:
        box_.UserMouseDown(MouseButton::Middle, ShiftNow(wp), x, y);
        return true;
      case WM_MOUSEMOVE:
        box_.UserMouseMove(ShiftNow(wp), x, y);
        return true;
      case WM_LBUTTONUP:
        box_.UserMouseUp(MouseButton::Left, ShiftNow(wp), x, y);
        return true;
      case WM_RBUTTONUP:
        box_.UserMouseUp(MouseButton::Right, ShiftNow(wp), x, y);
        return true;
      case WM_MBUTTONUP:
        box_.UserMouseUp(MouseButton::Middle, ShiftNow(wp), x, y);
        return true;
      case WM_MOUSEWHEEL:
      case WM_MOUSEHWHEEL: {
        POINT at{x, y};  // on the screen
        ScreenToClient(hwnd_, &at);
        box_.UserMouseWheel(msg == WM_MOUSEWHEEL ? WheelAxis::Vertical : WheelAxis::Horizontal,
                            ShiftNow(GET_KEYSTATE_WPARAM(wp)), GET_WHEEL_DELTA_WPARAM(wp), at.x,
                            at.y);
        return true;
      }
      case WM_GETDLGCODE:
        // The arrows move the frame; a dialog's key handling would take them for itself.
        result = DLGC_WANTARROWS;
        return true;
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lp) != hwnd_) box_.UserCaptureLost();
        return true;
      default:
        return WindowPeer::OnMessage(msg, wp, lp, result);
    }
  }

 private:
  void Blit(HDC dc) {
    const image::Bitmap& b = box_.Canvas();
    Blit(dc, {0, 0, b.Width(), b.Height()});
  }
  // One part of the buffer, to its place: the part's rows are handed over as a DIB of their
  // own, so that the source rectangle starts at its first row whether a system counts a
  // top-down DIB's rows from its top (as documented) or from its bottom (as Wine does).
  void Blit(HDC dc, const Rect& part) {
    const image::Bitmap& b = box_.Canvas();
    if (b.Empty() || part.width <= 0 || part.height <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = b.Width();
    bi.bmiHeader.biHeight = -part.height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, part.left, part.top, part.width, part.height, part.left, 0, part.width,
                  part.height, b.Row(part.top), &bi, DIB_RGB_COLORS, SRCCOPY);
  }

  PaintBox& box_;
  bool painting_ = false;
};

}  // namespace

std::unique_ptr<Peer> MakePaintBoxPeer(Control& c) {
  return std::make_unique<PaintBoxPeer>(static_cast<PaintBox&>(c));
}

}  // namespace framix::ui::win32

/*
 * Builds the Win32 windows behind push buttons, speed buttons, check boxes and radio buttons,
 * chosen by control kind in MakeButtonPeer. Push buttons use the system button class and draw
 * their own face only when they have a glyph or a non-default caption colour; speed buttons use
 * their own window class and paint and track the mouse themselves. Both paint through DrawFace.
 * Every click, system or self-detected, goes to the control's UserClick, and check state flows
 * back only through Sync.
 */
#include <windows.h>

#include <windowsx.h>

#include "platform/win32/wide.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/win32/gdi_objects.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {
namespace {

// Glyph and text side by side, centred; the text keeps its "&" accelerator.
void DrawFace(HDC dc, RECT r, const Control& c, const image::Bitmap& glyph, bool down) {
  if (down) OffsetRect(&r, 1, 1);
  const std::wstring text = platform::Widen(c.Text());
  HGDIOBJ oldFont = SelectObject(dc, FontFor(c.GetFont(), c.Dpi()));
  RECT measured{0, 0, 0, 0};
  // DT_CALCRECT only measures: from a zero rect, measured.right ends up as the text's width and
  // nothing is drawn.
  if (!text.empty()) DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
  const int gap = !glyph.Empty() && !text.empty() ? c.Scaled(4) : 0;
  const int total = glyph.Width() + gap + measured.right;
  // Centres glyph plus gap plus text: in a 75-pixel face, a 16-pixel glyph, 4-pixel gap and
  // 40-pixel text total 60, so drawing starts 7 pixels in.
  int x = r.left + (r.right - r.left - total) / 2;
  if (!glyph.Empty()) {
    DrawGlyph(dc, glyph, x, r.top + (r.bottom - r.top - glyph.Height()) / 2, !c.Enabled());
    x += glyph.Width() + gap;
  }
  if (!text.empty()) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, c.Enabled() ? ColorRef(c.GetFont().color) : GetSysColor(COLOR_GRAYTEXT));
    RECT t{x, r.top, x + measured.right, r.bottom};
    DrawTextW(dc, text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  }
  // Restores the DC's font; the font from FontFor stays selected nowhere after this.
  SelectObject(dc, oldFont);
}

// Push buttons; those with a glyph or a coloured caption draw themselves.
class ButtonPeer : public WindowPeer {
 public:
  explicit ButtonPeer(Button& b) : WindowPeer(b), button_(b) {
    DWORD style = WS_CHILD | WS_TABSTOP;
    // Owner drawing is chosen here, from the glyph and font colour the button has when its window
    // is created.
    if (OwnerDrawn())
      style |= BS_OWNERDRAW;
    else
      style |= (b.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (b.WordWrap ? BS_MULTILINE : 0);
    Create(L"BUTTON", style, 0, ParentWindow());
  }

  void Sync(Prop what) override {
    if (what == Prop::Glyph && hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    WindowPeer::Sync(what);
  }

 protected:
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // The parent reflects WM_COMMAND and WM_DRAWITEM back here, so the click and the paint are
    // handled by the peer that owns the button.
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
      control_.UserClick();
      result = 0;
      return true;
    }
    if (msg == WM_DRAWITEM) {
      Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
      result = TRUE;
      return true;
    }
    return WindowPeer::Reflect(msg, wp, lp, result);
  }

 private:
  bool OwnerDrawn() const {
    return !button_.Glyph().Empty() || button_.GetFont().color != clWindowText;
  }

  void Draw(const DRAWITEMSTRUCT& di) {
    RECT r = di.rcItem;
    const bool down = di.itemState & ODS_SELECTED;
    FillRect(di.hDC, &r, BrushFor(clBtnFace));
    // The default button gets a one-pixel window-frame border, and the face is drawn one pixel
    // inside it.
    if (button_.Default) {
      FrameRect(di.hDC, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
    DrawFrameControl(di.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
    DrawFace(di.hDC, r, button_, button_.Glyph(), down);
    if (di.itemState & ODS_FOCUS) {
      // The focus rectangle sits Scaled(3) inside the face, so it follows the control's DPI.
      InflateRect(&r, -Scaled(3), -Scaled(3));
      DrawFocusRect(di.hDC, &r);
    }
  }

  Button& button_;
};

// A flat button of its own window class: it never takes the focus, raises its edge under
// the mouse and clicks on release inside it.
class SpeedButtonPeer : public WindowPeer {
 public:
  explicit SpeedButtonPeer(SpeedButton& b) : WindowPeer(b), button_(b) {
    Create(OwnClass(L"FramixSpeedButton", nullptr, CS_HREDRAW | CS_VREDRAW), WS_CHILD, 0,
           ParentWindow());
  }

  void Sync(Prop what) override {
    WindowPeer::Sync(what);
    if (hwnd_ && (what == Prop::Glyph || what == Prop::Text || what == Prop::Enabled))
      InvalidateRect(hwnd_, nullptr, TRUE);
  }

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    result = 0;
    switch (msg) {
      case WM_ERASEBKGND:
        // Reports the background as erased; Paint fills the whole client area with the face colour
        // itself.
        result = 1;
        return true;
      case WM_PAINT:
        Paint();
        return true;
      case WM_MOUSEMOVE: {
        // The first move inside sets hot_ and asks for a single WM_MOUSELEAVE, which clears it
        // again.
        if (!hot_) {
          hot_ = true;
          TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, hwnd_, 0};
          TrackMouseEvent(&tme);
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
        // While the button is held the pressed look follows the pointer: dragging out raises it,
        // coming back sinks it.
        if (held_) SetPressed(Inside(lp));
        return true;
      }
      case WM_MOUSELEAVE:
        hot_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
        return true;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        SetCapture(hwnd_);
        held_ = true;
        SetPressed(true);
        return true;
      case WM_LBUTTONUP: {
        if (!held_) return true;
        // Read before the state is reset; releasing outside the button ends the press without a
        // click.
        const bool click = Inside(lp);
        held_ = false;
        SetPressed(false);
        ReleaseCapture();
        if (click) control_.UserClick();
        return true;
      }
      // Losing the capture to another window cancels a press without clicking.
      case WM_CAPTURECHANGED:
        held_ = false;
        SetPressed(false);
        return true;
      // A BM_CLICK message clicks at once, with no press shown.
      case BM_CLICK:
        control_.UserClick();
        return true;
      default:
        return WindowPeer::OnMessage(msg, wp, lp, result);
    }
  }

 private:
  bool Inside(LPARAM lp) const {
    RECT r;
    GetClientRect(hwnd_, &r);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    return PtInRect(&r, p);
  }

  void SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT r;
    GetClientRect(hwnd_, &r);
    FillRect(dc, &r, BrushFor(clBtnFace));
    if (!button_.Flat) {
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0));
    } else if (pressed_ || (hot_ && control_.Enabled())) {
      DrawEdge(dc, &r, pressed_ ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    DrawFace(dc, r, button_, button_.Glyph(), pressed_);
    EndPaint(hwnd_, &ps);
  }

  SpeedButton& button_;
  bool hot_ = false, held_ = false, pressed_ = false;
};

// Check boxes and radio buttons that do not check themselves: the click goes to the
// control, whose rules decide the state, and the state comes back through Sync.
class CheckPeer : public WindowPeer {
 public:
  explicit CheckPeer(Control& c) : WindowPeer(c) {
    const bool radio = c.Kind() == ControlKind::RadioButton;
    // BS_CHECKBOX and BS_RADIOBUTTON do not toggle on a click, so the box shows only what
    // SyncChecked sets.
    Create(L"BUTTON",
           WS_CHILD | (radio ? BS_RADIOBUTTON : BS_CHECKBOX) | (c.TabStop() ? WS_TABSTOP : 0), 0,
           ParentWindow());
    SyncChecked();
  }

  void Sync(Prop what) override {
    // Checked changes are handled here alone and never reach WindowPeer::Sync.
    if (what == Prop::Checked && hwnd_) return SyncChecked();
    WindowPeer::Sync(what);
  }

 protected:
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // A quick second click arrives as BN_DOUBLECLICKED and still counts as a click.
    if (msg == WM_COMMAND && (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == BN_DOUBLECLICKED)) {
      control_.UserClick();
      result = 0;
      return true;
    }
    return WindowPeer::Reflect(msg, wp, lp, result);
  }

 private:
  bool Checked() const {
    // Any kind other than RadioButton is read as a CheckBox, so this peer must only be built for
    // those two kinds.
    return control_.Kind() == ControlKind::RadioButton
               ? static_cast<RadioButton&>(control_).Checked()
               : static_cast<CheckBox&>(control_).Checked();
  }

  void SyncChecked() {
    SendMessageW(hwnd_, BM_SETCHECK, Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    // The tab stop is rewritten together with the check state, so a change of state and tab stop
    // reaches the window in one Sync.
    style = control_.TabStop() ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP});
    SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
  }
};

}  // namespace

std::unique_ptr<Peer> MakeButtonPeer(Control& c) {
  switch (c.Kind()) {
    case ControlKind::Button:
      return std::make_unique<ButtonPeer>(static_cast<Button&>(c));
    case ControlKind::SpeedButton:
      return std::make_unique<SpeedButtonPeer>(static_cast<SpeedButton&>(c));
    default:
      // Every kind besides Button and SpeedButton gets a CheckPeer, whose cast expects a CheckBox
      // or RadioButton.
      return std::make_unique<CheckPeer>(c);
  }
}

}  // namespace framix::ui::win32

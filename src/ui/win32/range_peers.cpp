/*
 * Mirrors three range controls onto Win32 windows: the common track bar, the standard scroll bar
 * and the common progress bar. Each peer makes its window in its constructor and pushes the
 * control's state through small Sync helpers; Sync(Prop) sends a changed property to the matching
 * helper and leaves the rest to WindowPeer::Sync. The user's moves come back through Reflect as
 * WM_HSCROLL or WM_VSCROLL and are handed to the control's own User methods. MakeRangePeer picks
 * the peer by the control's kind.
 */
#include <windows.h>

#include <commctrl.h>

#include "ui/progress_bar.h"
#include "ui/track_bar.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {
namespace {

// The slider. TBM_SETPOS notifies nobody; the control's own rules fire OnChange, and the
// user's moves (mouse, keys handled by the control) arrive through WM_HSCROLL.
class TrackBarPeer : public WindowPeer {
 public:
  explicit TrackBarPeer(TrackBar& bar) : WindowPeer(bar), bar_(bar) {
    Create(TRACKBAR_CLASSW,
           WS_CHILD | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_FIXEDLENGTH |
               (bar.TicksOnTop ? TBS_TOP : TBS_BOTTOM),
           0, ParentWindow());
    // Tick spacing is sent only here, at creation.
    SendMessageW(hwnd_, TBM_SETTICFREQ, static_cast<WPARAM>(bar.Frequency), 0);
    SyncThumb();
    // Range goes before position: the track bar keeps its position inside its range, so a position
    // sent first could be clipped to the default 0 to 100 range.
    SyncRange();
    SyncPosition();
  }

  void Sync(Prop what) override {
    if (!hwnd_) return;
    // No return here: after the thumb length is rescaled, WindowPeer::Sync still applies the new
    // DPI.
    if (what == Prop::Dpi) SyncThumb();
    if (what == Prop::Range) return SyncRange();
    if (what == Prop::Position) return SyncPosition();
    WindowPeer::Sync(what);
  }

 protected:
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
      // Every scroll code is answered the same way, by reading the position the track bar has
      // already moved its thumb to.
      bar_.UserSetPosition(static_cast<int>(SendMessageW(hwnd_, TBM_GETPOS, 0, 0)));
      result = 0;
      return true;
    }
    return WindowPeer::Reflect(msg, wp, lp, result);
  }

 private:
  void SyncThumb() {
    SendMessageW(hwnd_, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Scaled(bar_.ThumbLength)), 0);
  }
  void SyncRange() {
    // The minimum is set without a redraw and the maximum with one, so the bar repaints once for
    // both ends.
    SendMessageW(hwnd_, TBM_SETRANGEMIN, FALSE, bar_.Min());
    SendMessageW(hwnd_, TBM_SETRANGEMAX, TRUE, bar_.Max());
    SendMessageW(hwnd_, TBM_SETLINESIZE, 0, bar_.LineSize());
    SendMessageW(hwnd_, TBM_SETPAGESIZE, 0, bar_.PageSize());
  }
  void SyncPosition() {
    // The position is sent only when it differs, so after a user move reported through Reflect the
    // window is not told a value it already shows.
    if (SendMessageW(hwnd_, TBM_GETPOS, 0, 0) != bar_.Position())
      SendMessageW(hwnd_, TBM_SETPOS, TRUE, bar_.Position());
  }
  TrackBar& bar_;
};

// Scroll bar: the window shows Max, PageSize and Position as SCROLLINFO; every user action
// is decoded here into a ScrollCode for the control's rules.
class ScrollBarPeer : public WindowPeer {
 public:
  explicit ScrollBarPeer(ScrollBar& bar) : WindowPeer(bar), bar_(bar) {
    Create(L"SCROLLBAR", WS_CHILD | WS_TABSTOP | (bar.Vertical() ? SBS_VERT : SBS_HORZ), 0,
           ParentWindow());
    SyncInfo();
  }

  void Sync(Prop what) override {
    if (!hwnd_) return;
    // Enabled goes through SyncInfo and not the base, because setting the scroll info can enable
    // the arrows again.
    if (what == Prop::Range || what == Prop::Position || what == Prop::Enabled) return SyncInfo();
    WindowPeer::Sync(what);
  }

 protected:
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg != WM_HSCROLL && msg != WM_VSCROLL) return WindowPeer::Reflect(msg, wp, lp, result);
    result = 0;
    // The low word of wp is the scroll code; a code with no case, such as SB_ENDSCROLL at the end
    // of a drag, is still reported as handled.
    switch (LOWORD(wp)) {
      case SB_LINEUP:
        bar_.UserScroll(ScrollCode::LineUp);
        break;
      case SB_LINEDOWN:
        bar_.UserScroll(ScrollCode::LineDown);
        break;
      case SB_PAGEUP:
        bar_.UserScroll(ScrollCode::PageUp);
        break;
      case SB_PAGEDOWN:
        bar_.UserScroll(ScrollCode::PageDown);
        break;
      case SB_TOP:
        bar_.UserScroll(ScrollCode::Top);
        break;
      case SB_BOTTOM:
        bar_.UserScroll(ScrollCode::Bottom);
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        // The thumb's place is read from the window, as the message's high word carries only 16
        // bits of it.
        SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd_, SB_CTL, &si);
        bar_.UserScroll(ScrollCode::Track, si.nTrackPos);
        break;
      }
      default:
        break;
    }
    return true;
  }

 private:
  void SyncInfo() {
    // The range always starts at 0. With Max 100 and PageSize 10 the highest position the user can
    // reach is 91, as the page takes up the rest.
    SCROLLINFO si{sizeof si,  SIF_RANGE | SIF_PAGE | SIF_POS,     0,
                  bar_.Max(), static_cast<UINT>(bar_.PageSize()), bar_.Position(),
                  0};
    SetScrollInfo(hwnd_, SB_CTL, &si, TRUE);
    // SetScrollInfo may enable the arrows again; the control's Enabled decides.
    EnableWindow(hwnd_, bar_.Enabled());
    EnableScrollBar(hwnd_, SB_CTL, bar_.Enabled() ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  }
  ScrollBar& bar_;
};

// The common progress bar. PBM_SETRANGE32 and PBM_SETPOS; the user cannot move it.
class ProgressBarPeer : public WindowPeer {
 public:
  explicit ProgressBarPeer(ProgressBar& bar) : WindowPeer(bar), bar_(bar) {
    // No WS_TABSTOP: the user cannot move a progress bar, so it does not take focus.
    Create(PROGRESS_CLASSW, WS_CHILD | PBS_SMOOTH, 0, ParentWindow());
    SyncRange();
  }

  void Sync(Prop what) override {
    if (!hwnd_) return;
    if (what == Prop::Range || what == Prop::Position) return SyncRange();
    WindowPeer::Sync(what);
  }

 private:
  void SyncRange() {
    // The lower end is fixed at 0; with Max 200 and Position 50 the bar is a quarter full.
    SendMessageW(hwnd_, PBM_SETRANGE32, 0, bar_.Max());
    SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(bar_.Position()), 0);
  }
  ProgressBar& bar_;
};

}  // namespace

std::unique_ptr<Peer> MakeRangePeer(Control& c) {
  // Any kind other than progress bar or track bar is built as a scroll bar.
  if (c.Kind() == ControlKind::ProgressBar)
    return std::make_unique<ProgressBarPeer>(static_cast<ProgressBar&>(c));
  if (c.Kind() == ControlKind::TrackBar)
    return std::make_unique<TrackBarPeer>(static_cast<TrackBar&>(c));
  return std::make_unique<ScrollBarPeer>(static_cast<ScrollBar&>(c));
}

}  // namespace framix::ui::win32

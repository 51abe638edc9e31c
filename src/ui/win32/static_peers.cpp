/*
 * Builds the windows for panels, group boxes, labels and status bars, and passes web browsers on
 * to their own maker. ContainerPeer fills the background itself and draws a panel's bevel;
 * LabelPeer resizes an auto-sized label to its text whenever text, font or DPI change;
 * StatusBarPeer lays out the panels' widths from the bar's own width and sends their texts. Each
 * peer writes its window from its control in Sync and reports clicks and double-clicks back
 * through Reflect.
 */
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/win32/wide.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/status_bar.h"
#include "ui/win32/gdi_objects.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {
namespace {

// Panels and group boxes: they paint their own background (the parent clips them out)
// and pass their children's notifications on, which the shared subclass already does.
class ContainerPeer : public WindowPeer {
 public:
  explicit ContainerPeer(Control& c) : WindowPeer(c) {
    // A group box is a system BUTTON that draws its own frame and caption. WS_EX_CONTROLPARENT
    // lets GetNextDlgTabItem, used for Tab in the backend, step into the children.
    if (c.Kind() == ControlKind::GroupBox) {
      Create(L"BUTTON", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | BS_GROUPBOX,
             WS_EX_CONTROLPARENT, ParentWindow());
    } else {
      // The class redraws the whole window on resize, so the bevel drawn along the client edges
      // follows the new size.
      Create(OwnClass(L"FramixPanel", nullptr, CS_HREDRAW | CS_VREDRAW),
             WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, ParentWindow());
    }
  }

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // Both kinds fill their background with the button face; answering 1 tells Windows it is
    // erased.
    if (msg == WM_ERASEBKGND) {
      RECT r;
      GetClientRect(hwnd_, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, BrushFor(clBtnFace));
      result = 1;
      return true;
    }
    // Only panels paint here; a group box keeps the BUTTON class's own painting.
    if (msg == WM_PAINT && control_.Kind() == ControlKind::Panel) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT r;
      GetClientRect(hwnd_, &r);
      const Bevel bevel = static_cast<Panel&>(control_).BevelOuter();
      // A raised bevel takes the raised inner edge, any other bevel but None the sunken outer one,
      // each one pixel wide.
      if (bevel != Bevel::None)
        DrawEdge(dc, &r, bevel == Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
      EndPaint(hwnd_, &ps);
      result = 0;
      return true;
    }
    return WindowPeer::OnMessage(msg, wp, lp, result);
  }
};

class LabelPeer : public WindowPeer {
 public:
  explicit LabelPeer(Label& label) : WindowPeer(label), label_(label) {
    // SS_NOTIFY makes the static window send STN_CLICKED, which Reflect turns into UserClick.
    Create(L"STATIC", WS_CHILD | SS_NOTIFY | (label.WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP), 0,
           ParentWindow());
    Fit();
  }

  void Sync(Prop what) override {
    // The base applies the change first; Fit then sets the size and places the window last.
    WindowPeer::Sync(what);
    if (what == Prop::Text || what == Prop::FontLooks || what == Prop::Dpi) Fit();
  }

 protected:
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_COMMAND && HIWORD(wp) == STN_CLICKED) {
      control_.UserClick();
      result = 0;
      return true;
    }
    return WindowPeer::Reflect(msg, wp, lp, result);
  }

 private:
  // The text's own size, measured in the font this system really draws.
  void Fit() {
    // Only auto-sized labels that do not wrap are fitted; a wrapping label keeps the size it was
    // given.
    if (!hwnd_ || !label_.AutoSize || label_.WordWrap) return;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, FontFor(label_.GetFont(), Dpi()));
    const std::wstring text = platform::Widen(label_.Text());
    RECT r{0, 0, 0, 0};
    // An empty text is measured as one space so the height still matches a line of the font; its
    // width is then set to 0.
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // Left and top stay; only the width and height change.
    label_.SetBounds({label_.Left(), label_.Top(), text.empty() ? 0 : r.right, r.bottom});
    PlaceWindow();  // while the window is being made, the control cannot reach its peer yet
  }
  Label& label_;
};

class StatusBarPeer : public WindowPeer {
 public:
  explicit StatusBarPeer(StatusBar& bar) : WindowPeer(bar), bar_(bar) {
    // CCS_NORESIZE and CCS_NOPARENTALIGN stop the bar from moving itself to the parent's bottom,
    // so its bounds come from the control like any other window.
    Create(STATUSCLASSNAMEW, WS_CHILD | SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0,
           ParentWindow());
    SyncPanels();
  }

  void Sync(Prop what) override {
    if (what == Prop::Panels) {
      if (hwnd_) SyncPanels();
      return;
    }
    WindowPeer::Sync(what);
    // A spring panel's room follows the bar's width.
    if ((what == Prop::Dpi || what == Prop::Bounds) && hwnd_) SyncPanels();
  }

 protected:
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // lp is only read as an NMHDR once msg is known to be WM_NOTIFY, as the && checks that first.
    const auto* note = reinterpret_cast<const NMHDR*>(lp);
    if (msg == WM_NOTIFY && note->code == NM_DBLCLK) {
      // A double-click past the last panel's text still lies in a panel: the last one.
      const auto* mouse = reinterpret_cast<const NMMOUSE*>(lp);
      const size_t count = bar_.Panels().size();
      // With 3 panels, an item number of 7 reports panel 2; with no panels nothing is reported.
      if (count) bar_.UserDoubleClick(std::min<size_t>(mouse->dwItemSpec, count - 1));
      result = 0;
      return true;
    }
    return WindowPeer::Reflect(msg, wp, lp, result);
  }

 private:
  void SyncPanels() {
    const auto& panels = bar_.Panels();
    if (panels.empty()) return;
    // Example at 96 DPI: a 400 pixel bar with panels of 100, spring and 80 gives fixed 180, spring
    // 220, and edges 100, 320 and -1 for the last.
    int fixed = 0;
    for (const StatusPanel& p : panels)
      if (p.width != kSpringPanel) fixed += Scaled(p.width);
    const int spring = std::max(0, bar_.Width() - fixed);
    std::vector<int> edges;
    int right = 0;
    for (const StatusPanel& p : panels)
      edges.push_back(right += p.width == kSpringPanel ? spring : Scaled(p.width));
    edges.back() = -1;  // the last panel reaches the window's edge
    // The parts are set before the texts, so each text goes to a part that exists.
    SendMessageW(hwnd_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < panels.size(); ++i)
      SendMessageW(hwnd_, SB_SETTEXTW, i,
                   reinterpret_cast<LPARAM>(platform::Widen(panels[i].text).c_str()));
  }
  StatusBar& bar_;
};

}  // namespace

std::unique_ptr<Peer> MakeContainerPeer(Control& c) {
  return std::make_unique<ContainerPeer>(c);
}

std::unique_ptr<Peer> MakeStaticPeer(Control& c) {
  switch (c.Kind()) {
    case ControlKind::StatusBar:
      return std::make_unique<StatusBarPeer>(static_cast<StatusBar&>(c));
    case ControlKind::WebBrowser:
      // Web browsers come here because the backend files them with the static kinds.
      return MakeWebBrowserPeer(static_cast<WebBrowser&>(c));
    default:
      return std::make_unique<LabelPeer>(static_cast<Label&>(c));
  }
}

}  // namespace framix::ui::win32

#include <windows.h>

#include "platform/win32/wide.h"
#include "ui/combo_box.h"
#include "ui/list_box.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {
namespace {

constexpr int kDropHeight = 160;  // room for the opened list below the box, at 96 DPI

// The drop-down list. CB_SETCURSEL sends no CBN_SELCHANGE, so code never reaches
// OnChange; the user's pick comes back through UserSelect.
class ComboPeer : public WindowPeer {
 public:
  explicit ComboPeer(ComboBox& box) : WindowPeer(box), box_(box) {
    Create(L"COMBOBOX", WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, ParentWindow());
    PlaceWindow();
    SyncItems();
  }

  void Sync(Prop what) override {
    if (!hwnd_) return;
    if (what == Prop::Items) return SyncItems();
    if (what == Prop::Dpi) PlaceWindow();
    if (what == Prop::ItemIndex) {
      SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(box_.ItemIndex()), 0);
      return;
    }
    WindowPeer::Sync(what);
  }

 protected:
  void PlaceWindow() override {
    const Rect& b = box_.Bounds();
    SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height + Scaled(kDropHeight),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_COMMAND && HIWORD(wp) == CBN_SELCHANGE) {
      const auto index = static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
      box_.UserSelect(index);
      result = 0;
      return true;
    }
    return msg == WM_COMMAND ? false : WindowPeer::Reflect(msg, wp, lp, result);
  }

  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // While the list is open the keys move its highlight, as the user expects.
    if (msg == WM_KEYDOWN && SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) return false;
    return WindowPeer::OnMessage(msg, wp, lp, result);
  }

 private:
  void SyncItems() {
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : box_.Items())
      SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::Widen(item).c_str()));
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(box_.ItemIndex()), 0);
  }
  ComboBox& box_;
};

class ListBoxPeer : public WindowPeer {
 public:
  explicit ListBoxPeer(ListBox& list) : WindowPeer(list) {
    Create(L"LISTBOX", WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
           WS_EX_CLIENTEDGE, ParentWindow());
    SyncItemHeight();
    for (const std::string& item : list.Items)
      SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::Widen(item).c_str()));
  }

  void Sync(Prop what) override {
    if (what == Prop::Dpi && hwnd_) SyncItemHeight();
    WindowPeer::Sync(what);
  }

 protected:
  bool Reflect(UINT, WPARAM, LPARAM, LRESULT&) override { return false; }

 private:
  void SyncItemHeight() {
    const int height = Scaled(static_cast<const ListBox&>(control_).ItemHeight);
    SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, height);
  }
};

}  // namespace

std::unique_ptr<Peer> MakeListPeer(Control& c) {
  if (c.Kind() == ControlKind::ListBox)
    return std::make_unique<ListBoxPeer>(static_cast<ListBox&>(c));
  return std::make_unique<ComboPeer>(static_cast<ComboBox&>(c));
}

}  // namespace framix::ui::win32

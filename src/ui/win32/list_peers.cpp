#include <windows.h>

#include <algorithm>
#include <vector>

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

// The list box. Items go in with the list's drawing held and its storage asked for in one
// step, so thousands of them take one redraw. LB_SETSEL and LB_SETCURSEL send no
// LBN_SELCHANGE; the user's changes come back through UserSelect.
class ListBoxPeer : public WindowPeer {
 public:
  explicit ListBoxPeer(ListBox& list) : WindowPeer(list), list_(list) {
    Create(L"LISTBOX",
           WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
               (list.MultiSelect ? LBS_EXTENDEDSEL : 0),
           WS_EX_CLIENTEDGE, ParentWindow());
    SyncItemHeight();
    SyncItems(0);
  }

  void Sync(Prop what) override {
    if (!hwnd_) return;
    if (what == Prop::Dpi) {
      SyncItemHeight();
      WindowPeer::Sync(what);  // the font of the new DPI, which the items are measured in
      widest_ = 0;
      return Measure(0);
    }
    if (what == Prop::Items) return SyncItems(0);
    if (what == Prop::ItemsAdded) return SyncItems(added_);
    if (what == Prop::Selection) return SyncSelection();
    if (what == Prop::Position) {
      SendMessageW(hwnd_, LB_SETTOPINDEX, list_.ShownItem(), 0);
      return;
    }
    WindowPeer::Sync(what);
  }

 protected:
  bool Reflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
    if (msg != WM_COMMAND || HIWORD(wp) != LBN_SELCHANGE) return false;
    std::vector<size_t> chosen;
    if (list_.MultiSelect) {
      const auto count = SendMessageW(hwnd_, LB_GETSELCOUNT, 0, 0);
      if (count > 0) {
        std::vector<int> indexes(static_cast<size_t>(count));
        SendMessageW(hwnd_, LB_GETSELITEMS, static_cast<WPARAM>(count),
                     reinterpret_cast<LPARAM>(indexes.data()));
        for (const int i : indexes)
          if (i >= 0) chosen.push_back(static_cast<size_t>(i));
      }
    } else if (const auto i = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0); i != LB_ERR) {
      chosen.push_back(static_cast<size_t>(i));
    }
    list_.UserSelect(chosen);
    result = 0;
    return true;
  }

 private:
  void SyncItemHeight() { SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, Scaled(list_.ItemHeight)); }
  // Puts the items from `from` on into the list (all of them from 0, after emptying it).
  void SyncItems(size_t from) {
    const std::vector<std::string>& items = list_.Items();
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    if (from == 0) SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    if (items.size() > from)
      SendMessageW(hwnd_, LB_INITSTORAGE, items.size() - from, 64 * sizeof(wchar_t));
    for (size_t i = from; i < items.size(); ++i)
      SendMessageW(hwnd_, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(platform::Widen(items[i]).c_str()));
    added_ = items.size();
    if (from == 0) widest_ = 0;
    Measure(from);
    if (from == 0) SyncSelection();
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void SyncSelection() {
    if (!list_.MultiSelect) {
      const std::vector<size_t> selected = list_.Selected();
      SendMessageW(hwnd_, LB_SETCURSEL, selected.empty() ? static_cast<WPARAM>(-1) : selected[0],
                   0);
      return;
    }
    SendMessageW(hwnd_, LB_SETSEL, FALSE, -1);
    for (const size_t i : list_.Selected())
      SendMessageW(hwnd_, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
  }
  // The list scrolls sideways as far as its widest item needs (a list box does not work
  // that out itself); items from `from` on are measured in the list's font.
  void Measure(size_t from) {
    const std::vector<std::string>& items = list_.Items();
    if (from >= items.size()) return;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    for (size_t i = from; i < items.size(); ++i) {
      const std::wstring text = platform::Widen(items[i]);
      SIZE size{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
      widest_ = std::max<int>(widest_, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest_ + Scaled(6)), 0);
  }
  ListBox& list_;
  size_t added_ = 0;  // the items the real list holds
  int widest_ = 0;    // the widest of them, in pixels
};

}  // namespace

std::unique_ptr<Peer> MakeListPeer(Control& c) {
  if (c.Kind() == ControlKind::ListBox)
    return std::make_unique<ListBoxPeer>(static_cast<ListBox&>(c));
  return std::make_unique<ComboPeer>(static_cast<ComboBox&>(c));
}

}  // namespace framix::ui::win32

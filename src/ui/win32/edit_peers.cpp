/*
 * Builds the Win32 edit box behind Edit controls and, for SpinEdit, an up-down control beside it.
 * Typing reaches the control as UserType after each change, unless syncing_ is set. Each character
 * is first checked against the control's AcceptsChar and AcceptsText, with the text as it would
 * read after the keystroke, and numeric edits take either '.' or ',' as the locale's decimal
 * separator. The spin peer turns each arrow press into UserSpin(+1) or UserSpin(-1) and lets the
 * control set the value.
 */
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "format/number_format.h"
#include "platform/win32/wide.h"
#include "ui/edit.h"
#include "ui/win32/gdi_objects.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {
namespace {

class EditPeer : public WindowPeer {
 public:
  explicit EditPeer(Edit& edit) : WindowPeer(edit), edit_(edit) {
    Create(L"EDIT",
           WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL |
               (edit.Alignment == TextAlign::Right ? ES_RIGHT : ES_LEFT),
           WS_EX_CLIENTEDGE, ParentWindow());
    if (edit.MaxLength > 0)
      SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(edit.MaxLength), 0);
  }

 protected:
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
      if (!syncing_) edit_.UserType(WindowText());
      result = 0;
      return true;
    }
    if (msg == WM_CTLCOLOREDIT) {
      // Returning false in both cases leaves the brush to the default handling; only the text
      // colour is changed, and only for a non-default colour.
      if (edit_.GetFont().color == clWindowText) return false;
      SetTextColor(reinterpret_cast<HDC>(wp), ColorRef(edit_.GetFont().color));
      return false;
    }
    return WindowPeer::Reflect(msg, wp, lp, result);
  }

  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // The base handler sees every message first; the edit filters only what it leaves.
    if (WindowPeer::OnMessage(msg, wp, lp, result)) return true;
    if (msg == WM_MOUSEWHEEL && edit_.Kind() == ControlKind::NumericEdit &&
        static_cast<NumericEdit&>(edit_).WheelStep > 0) {
      // Only numeric edits with a positive WheelStep take the wheel; others leave it to the
      // default handling.
      static_cast<NumericEdit&>(edit_).UserMouseWheel(GET_WHEEL_DELTA_WPARAM(wp));
      result = 0;
      return true;
    }
    // Characters below 32, such as Backspace, pass through unchecked.
    if (msg != WM_CHAR || wp < 32) return false;
    const auto c = static_cast<char32_t>(wp);
    // Either key types the locale's separator into a number.
    const bool separator = edit_.Kind() == ControlKind::NumericEdit && (c == '.' || c == ',');
    const auto typed =
        separator ? static_cast<wchar_t>(format::DecimalSeparator()) : static_cast<wchar_t>(wp);
    // AcceptsChar sees the key as typed, AcceptsText the text with the substituted separator;
    // failing either swallows the key.
    if (!edit_.AcceptsChar(c) || !edit_.AcceptsText(TextAfterTyping(typed))) {
      result = 0;
      return true;
    }
    if (separator) {
      // Passes on the separator in place of the key pressed: in a locale whose separator is ',',
      // typing '.' inserts ','.
      result = DefSubclassProc(hwnd_, msg, static_cast<WPARAM>(typed), lp);
      return true;
    }
    return false;
  }

  // The text the box would hold with the selection replaced by one typed character.
  std::string TextAfterTyping(wchar_t typed) const {
    std::wstring text = WindowTextW();
    DWORD start = 0, end = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // Clamping keeps replace inside the text and turns a reversed selection into an empty one.
    // Example: "12.5" with 1..3 selected and '0' typed gives "105".
    start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
    end = std::clamp<DWORD>(end, start, static_cast<DWORD>(text.size()));
    text.replace(start, end - start, 1, typed);
    return platform::Narrow(text);
  }

  std::wstring WindowTextW() const {
    const int n = GetWindowTextLengthW(hwnd_);
    // One extra slot for the terminator GetWindowTextW writes, trimmed off afterwards.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd_, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
  }
  std::string WindowText() const { return platform::Narrow(WindowTextW()); }

  Edit& edit_;
};

// The edit box with an up-down control at its right edge. The up-down only reports which
// arrow was pressed; the spin edit's rules set the value.
class SpinEditPeer : public EditPeer {
 public:
  explicit SpinEditPeer(SpinEdit& spin) : EditPeer(spin), spin_(spin) {
    DWORD style = WS_CHILD | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS | UDS_HOTTRACK;
    if (spin.Visible()) style |= WS_VISIBLE;
    // Created with no size; UDS_ALIGNRIGHT sizes and places the arrows beside the buddy once it is
    // set.
    arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, style, 0, 0, 0, 0, ParentWindow(), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // A range with room both ways, so either arrow always asks.
    SendMessageW(arrows_, UDM_SETRANGE32, 0, 2);
    SendMessageW(arrows_, UDM_SETPOS32, 0, 1);
    SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
    Adopt(arrows_);
  }

  ~SpinEditPeer() override {
    if (arrows_ && IsWindow(arrows_)) DestroyWindow(arrows_);
  }

  void Sync(Prop what) override {
    EditPeer::Sync(what);
    if (!hwnd_ || !arrows_ || !IsWindow(arrows_)) return;
    if (what == Prop::Visible) ShowWindow(arrows_, spin_.Visible() ? SW_SHOWNA : SW_HIDE);
    if (what == Prop::Enabled) EnableWindow(arrows_, spin_.Enabled());
  }

 protected:
  void PlaceWindow() override {
    EditPeer::PlaceWindow();
    // Setting the buddy again realigns the arrows with the edit box after it moves.
    if (arrows_) SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
  }

  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == UDN_DELTAPOS) {
      const auto* change = reinterpret_cast<const NMUPDOWN*>(lp);
      // Only the sign of iDelta is used, so any step the up-down reports counts as one step.
      spin_.UserSpin(change->iDelta > 0 ? +1 : -1);
      result = 1;  // the up-down keeps its own position
      return true;
    }
    // The up-down also reports scrolls to the parent; swallowing them keeps a press from being
    // handled twice.
    if (msg == WM_VSCROLL) {
      result = 0;
      return true;
    }
    return EditPeer::Reflect(msg, wp, lp, result);
  }

 private:
  SpinEdit& spin_;
  HWND arrows_ = nullptr;
};

}  // namespace

std::unique_ptr<Peer> MakeEditPeer(Control& c) {
  // Every other kind is built as a plain Edit and cast to one.
  if (c.Kind() == ControlKind::SpinEdit)
    return std::make_unique<SpinEditPeer>(static_cast<SpinEdit&>(c));
  return std::make_unique<EditPeer>(static_cast<Edit&>(c));
}

}  // namespace framix::ui::win32

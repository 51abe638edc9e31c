/*
 * Connects each control to a real Win32 window and keeps the two in step. Create makes the window,
 * tags it with a property pointing at its peer, and subclasses it. From then on every message
 * passes through SubclassProc and Dispatch, which send wheel messages to the paint box under the
 * pointer, hand child notifications to the child's peer and the window's own messages to
 * OnMessage. Sync pushes the control's changed properties back onto the window. WM_NCDESTROY or
 * the destructor undo the tagging, so the peer and its window can end in either order.
 */
#include "ui/win32/window_peer.h"

#include <commctrl.h>
#include <windowsx.h>

#include <set>
#include <stdexcept>

#include "platform/win32/wide.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/glyphs.h"
#include "ui/win32/gdi_objects.h"

namespace framix::ui::win32 {
namespace {

constexpr wchar_t kPeerProp[] = L"FramixPeer";
constexpr wchar_t kTipsProp[] = L"FramixTips";

// The window whose notification a message is, when a child sends it to its parent.
HWND NotificationSource(UINT msg, WPARAM, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      return reinterpret_cast<HWND>(lp);
    case WM_NOTIFY:
      return lp ? reinterpret_cast<const NMHDR*>(lp)->hwndFrom : nullptr;
    case WM_DRAWITEM:
      return lp ? reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->hwndItem : nullptr;
    default:
      return nullptr;
  }
}

LPCWSTR CursorId(Cursor c) {
  switch (c) {
    case Cursor::Cross:
      return IDC_CROSS;
    case Cursor::SizeNWSE:
      return IDC_SIZENWSE;
    case Cursor::SizeNESW:
      return IDC_SIZENESW;
    case Cursor::SizeWE:
      return IDC_SIZEWE;
    case Cursor::SizeNS:
      return IDC_SIZENS;
    case Cursor::SizeAll:
      return IDC_SIZEALL;
    case Cursor::HandPoint:
      return IDC_HAND;
    default:
      return IDC_ARROW;
  }
}

}  // namespace

// Keys come from GetKeyState, whose value is negative while a key is down. Mouse messages also
// pass their MK_* flags, which can only add to that; Alt has no such flag.
ShiftState ShiftNow(WPARAM mouseKeys) {
  uint8_t s = 0;
  if (GetKeyState(VK_SHIFT) < 0 || (mouseKeys & MK_SHIFT)) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0 || (mouseKeys & MK_CONTROL)) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (mouseKeys & MK_LBUTTON) s |= ssLeft;
  if (mouseKeys & MK_RBUTTON) s |= ssRight;
  if (mouseKeys & MK_MBUTTON) s |= ssMiddle;
  return static_cast<ShiftState>(s);
}

// Draws one pixel per set glyph pixel, so unset pixels leave the background as it was. Rows hold 3
// bytes per pixel in blue, green, red order, hence p[2] as red; a disabled glyph uses the
// grey-text colour throughout.
void DrawGlyph(HDC dc, const image::Bitmap& glyph, int x, int y, bool disabled) {
  for (int row = 0; row < glyph.Height(); ++row)
    for (int col = 0; col < glyph.Width(); ++col) {
      if (!GlyphPixelSet(glyph, col, row)) continue;
      const uint8_t* p = glyph.Row(row) + 3 * col;
      SetPixelV(dc, x + col, y + row,
                disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(p[2], p[1], p[0]));
    }
}

// Each name is registered only on its first call. The returned pointer stays valid for the
// program's life, because std::set never moves its elements.
const wchar_t* OwnClass(const wchar_t* name, HBRUSH background, UINT style) {
  static std::set<std::wstring> registered;
  auto [it, isNew] = registered.insert(name);
  if (isNew) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = it->c_str();
    RegisterClassExW(&wc);
  }
  return it->c_str();
}

// The subclass and property go before DestroyWindow, so the messages it sends no longer reach a
// peer that is being destroyed. When WM_NCDESTROY has already run, hwnd_ is null and nothing is
// done.
WindowPeer::~WindowPeer() {
  if (!hwnd_) return;
  RemoveWindowSubclass(hwnd_, SubclassProc, 1);
  RemovePropW(hwnd_, kPeerProp);
  DestroyWindow(hwnd_);
}

WindowPeer* WindowPeer::Of(HWND hwnd) {
  return hwnd ? static_cast<WindowPeer*>(GetPropW(hwnd, kPeerProp)) : nullptr;
}

// The parent's peer is taken to be a WindowPeer; a parentless control, or a parent without a peer,
// gives null.
HWND WindowPeer::ParentWindow() const {
  auto* parent =
      control_.Parent() ? static_cast<WindowPeer*>(control_.Parent()->GetPeer()) : nullptr;
  return parent ? parent->hwnd_ : nullptr;
}

void WindowPeer::Create(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent) {
  // Child windows get distinct control ids counting up from 100. A top-level window gets none,
  // because for it that argument is a menu handle.
  static UINT_PTR nextId = 100;
  const Rect& b = control_.Bounds();
  if (control_.Visible()) style |= WS_VISIBLE;
  if (!control_.Enabled()) style |= WS_DISABLED;
  // The window starts with the control's current visibility and enablement, so no Sync is needed
  // for them afterwards.
  const bool child = style & WS_CHILD;
  hwnd_ = CreateWindowExW(exStyle, className, platform::Widen(control_.Text()).c_str(), style,
                          b.left, b.top, b.width, b.height, parent,
                          child ? reinterpret_cast<HMENU>(nextId++) : nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("Cannot create the window of " + control_.Name);
  Adopt(hwnd_);
  // FALSE: nothing is drawn yet. The hint is set up last, once the window has a root for its
  // tooltip.
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control_.GetFont(), Dpi())),
               FALSE);
  SyncHint();
}

void WindowPeer::Adopt(HWND other) {
  SetPropW(other, kPeerProp, this);
  SetWindowSubclass(other, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK WindowPeer::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                          DWORD_PTR ref) {
  auto* self = reinterpret_cast<WindowPeer*>(ref);
  // WM_NCDESTROY is the window's last message. hwnd_ is cleared only when this is the control's
  // main window, not an adopted one, so Sync and the destructor then skip the dead handle.
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, SubclassProc, 1);
    RemovePropW(hwnd, kPeerProp);
    if (self->hwnd_ == hwnd) self->hwnd_ = nullptr;
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  try {
    return self->Dispatch(hwnd, msg, wp, lp);
  } catch (...) {
    // Shown like any handler's error; nothing unwinds into Windows.
    self->control_.App().Dispatch([&] { throw; });
  }
  return 0;
}

// The wheel's messages go to the window with the focus, with the pointer in screen
// coordinates; a paint box under the pointer takes them instead, as the user expects.
bool WindowPeer::RouteWheel(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  HWND under = WindowFromPoint(at);
  // The wheel is left alone when the pointer is over this window, over nothing, or over another
  // top-level window.
  if (!under || under == hwnd || GetAncestor(under, GA_ROOT) != GetAncestor(hwnd, GA_ROOT))
    return false;
  WindowPeer* target = Of(under);
  if (!target) return false;
  // The photo, and a number box that steps with the wheel, take the wheel under the pointer.
  const Control& owner = target->Owner();
  const bool wheelBox = owner.Kind() == ControlKind::NumericEdit &&
                        static_cast<const NumericEdit&>(owner).WheelStep > 0;
  if (owner.Kind() != ControlKind::PaintBox && !wheelBox) return false;
  result = SendMessageW(under, msg, wp, lp);
  return true;
}

LRESULT WindowPeer::Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  // Order matters: wheel rerouting first, then a child's notification to the child's peer, then
  // the window's own messages. Adopted windows never reach OnMessage, because their hwnd is not
  // hwnd_.
  if ((msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) && RouteWheel(hwnd, msg, wp, lp, result))
    return result;
  if (HWND source = NotificationSource(msg, wp, lp); source && source != hwnd)
    if (WindowPeer* child = Of(source); child && child->Reflect(msg, wp, lp, result)) return result;
  if (hwnd == hwnd_ && OnMessage(msg, wp, lp, result)) return result;
  return DefSubclassProc(hwnd, msg, wp, lp);
}

bool WindowPeer::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_SETFOCUS:
      // false lets the default procedure still move the focus.
      if (control_.CanFocus()) control_.UserFocus();
      return false;
    case WM_KEYDOWN: {
      // The control signals that it took the key by setting it to 0; any other value goes on to
      // the default procedure.
      swallowChar_ = false;
      uint16_t key = static_cast<uint16_t>(wp);
      control_.UserKeyDown(key, ShiftNow());
      if (key != 0) return false;
      swallowChar_ = true;  // the WM_CHAR of a key the control took would beep
      result = 0;
      return true;
    }
    case WM_CHAR:
      if (!swallowChar_) return false;
      swallowChar_ = false;
      result = 0;
      return true;
    case WM_SETCURSOR:
      if (control_.App().Waiting()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        result = TRUE;
        return true;
      }
      // Child windows' WM_SETCURSOR reaches the parent too, with wp naming the child. The check
      // keeps a parent's cursor off its children and outside the client area.
      if (reinterpret_cast<HWND>(wp) != hwnd_ || LOWORD(lp) != HTCLIENT ||
          control_.GetCursor() == Cursor::Default)
        return false;
      SetCursor(LoadCursorW(nullptr, CursorId(control_.GetCursor())));
      result = TRUE;
      return true;
    default:
      return false;
  }
}

bool WindowPeer::Reflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  // Only static and button colouring is answered; every other notification falls through to the
  // parent's default handling.
  if (msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLORBTN) return false;
  result = ColorStatic(reinterpret_cast<HDC>(wp));
  return true;
}

// Text in the font's colour on a transparent background, over the button-face brush that fills the
// rest.
LRESULT WindowPeer::ColorStatic(HDC dc) {
  SetTextColor(dc, ColorRef(control_.GetFont().color));
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(BrushFor(clBtnFace));
}

void WindowPeer::PlaceWindow() {
  const Rect& b = control_.Bounds();
  SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowPeer::SyncText() {
  // The window's text is set only when it differs, so an edit's caret and change notifications
  // stay undisturbed. syncing_ marks the one change the program itself makes.
  const std::wstring want = platform::Widen(control_.Text());
  const int n = GetWindowTextLengthW(hwnd_);
  std::wstring have(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(hwnd_, have.data(), n + 1);
  have.resize(static_cast<size_t>(n));
  if (have == want) return;
  syncing_ = true;
  SetWindowTextW(hwnd_, want.c_str());
  syncing_ = false;
}

void WindowPeer::SyncHint() {
  // One tooltip window serves all controls under the same top-level window. It is kept as a
  // property of that root and made only when a hint is first wanted.
  HWND root = GetAncestor(hwnd_, GA_ROOT);
  if (!root) return;
  auto tips = static_cast<HWND>(GetPropW(root, kTipsProp));
  const bool wanted = control_.ShowHint() && !control_.Hint().empty();
  if (!tips && !wanted) return;
  if (!tips) {
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, root, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
    SetPropW(root, kTipsProp, tips);
  }
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  // The tool is keyed by this control's window, and TTF_SUBCLASS lets the tooltip watch its mouse
  // itself.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = root;
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  // The old tool always goes first, so a changed hint replaces it and a removed hint leaves none.
  SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  if (!wanted) return;
  std::wstring text = platform::Widen(control_.Hint());
  ti.lpszText = text.data();
  SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void WindowPeer::Sync(Prop what) {
  // No window yet, or already destroyed: the next Create picks the values up.
  if (!hwnd_) return;
  switch (what) {
    case Prop::Bounds:
      PlaceWindow();
      break;
    case Prop::Visible:
      // SW_SHOWNA shows without activating, so showing a control never takes the focus from
      // another window.
      ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
      break;
    case Prop::Enabled:
      EnableWindow(hwnd_, control_.Enabled());
      break;
    case Prop::Text:
      SyncText();
      break;
    case Prop::FontLooks:
    case Prop::Dpi:
      SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control_.GetFont(), Dpi())),
                   TRUE);
      InvalidateRect(hwnd_, nullptr, TRUE);
      break;
    case Prop::MouseCursor: {
      POINT pt;
      GetCursorPos(&pt);
      // The cursor changes at once only while it is over or captured by this window; otherwise the
      // next WM_SETCURSOR applies it.
      if (GetCapture() == hwnd_ || WindowFromPoint(pt) == hwnd_)
        SetCursor(LoadCursorW(nullptr, CursorId(control_.GetCursor())));
      break;
    }
    case Prop::Hint:
      SyncHint();
      break;
    case Prop::Focus:
      // Hidden windows are not focused, and one that already has the focus is not refocused.
      if (IsWindowVisible(hwnd_) && GetFocus() != hwnd_) SetFocus(hwnd_);
      break;
    default:
      break;
  }
}

}  // namespace framix::ui::win32

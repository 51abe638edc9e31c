/*
 * Implements the backend on Win32: it makes one peer per control kind, runs the message loops,
 * shows message boxes and popup menus, and answers questions on DPI, frame size and the screen.
 * Newer per-DPI system calls are looked up at run time through SystemCall; without them the
 * screen's single DPI or plain AdjustWindowRectEx is used. The constructor registers the common
 * control classes and passes the user's decimal separator to number formatting. Both message loops
 * pass each message through Preprocess, which moves focus on Tab, before translating and
 * dispatching it.
 */
#include "ui/win32/win32_backend.h"

#include <commctrl.h>

#include "format/number_format.h"
#include "platform/win32/wide.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {

char ReadLocaleDecimalSeparator() {
  wchar_t buffer[8] = {};
  const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
  // n counts the ending null, so 2 means a one-character separator: "," gives ','. A longer or
  // non-ASCII separator, or a failed call, gives '.'.
  return n == 2 && buffer[0] < 0x80 ? static_cast<char>(buffer[0]) : '.';
}

namespace {

template <class F>
F SystemCall(const wchar_t* module, const char* name) {
  // A module already loaded is used as it is; one loaded here stays loaded.
  HMODULE library = GetModuleHandleW(module);
  if (!library) library = LoadLibraryW(module);
  if (!library) return nullptr;
  // The cast goes through a plain function pointer between the two; a missing export gives null.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The screen's DPI as every window had it before Windows knew more than one.
int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // 96 when the device reports nothing usable.
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int WindowDpi(HWND window) {
  using Fn = UINT(WINAPI*)(HWND);
  // Looked up once; null on systems without the call.
  static const Fn getDpiForWindow = SystemCall<Fn>(L"user32.dll", "GetDpiForWindow");
  // A null window or a missing call gives 0, which falls back to the screen's DPI.
  const UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : ScreenDpi();
}

int MonitorDpi(HMONITOR monitor) {
  using Fn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const Fn getDpiForMonitor = SystemCall<Fn>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the user's scale of that screen
  if (getDpiForMonitor && monitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) &&
      x > 0)
    return static_cast<int>(x);
  return ScreenDpi();
}

void AdjustWindowRectForDpi(RECT& r, DWORD style, DWORD exStyle, int dpi) {
  using Fn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const Fn adjustForDpi = SystemCall<Fn>(L"user32.dll", "AdjustWindowRectExForDpi");
  // The fallback measures at the system's DPI and ignores dpi.
  if (adjustForDpi && adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

HWND WindowOf(const Control& control) {
  // Null for a control with no peer or with a peer that is not a window peer.
  auto* peer = dynamic_cast<WindowPeer*>(control.GetPeer());
  return peer ? peer->Hwnd() : nullptr;
}

Win32Backend::Win32Backend() {
  // These classes cover the track bar, progress bar and status bar peers, so this must run before
  // any of them is made.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  format::SetDecimalSeparator(ReadLocaleDecimalSeparator());
}

std::unique_ptr<Peer> Win32Backend::CreatePeer(Control& c) {
  switch (c.Kind()) {
    case ControlKind::Form:
      return MakeFormPeer(static_cast<Form&>(c));
    case ControlKind::Panel:
    case ControlKind::GroupBox:
      return MakeContainerPeer(c);
    case ControlKind::Label:
    case ControlKind::StatusBar:
    case ControlKind::WebBrowser:
      return MakeStaticPeer(c);
    case ControlKind::Button:
    case ControlKind::SpeedButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      return MakeButtonPeer(c);
    case ControlKind::Edit:
    case ControlKind::NumericEdit:
    case ControlKind::SpinEdit:
      return MakeEditPeer(c);
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
      return MakeListPeer(c);
    case ControlKind::TrackBar:
    case ControlKind::ScrollBar:
    case ControlKind::ProgressBar:
      return MakeRangePeer(c);
    case ControlKind::PaintBox:
      return MakePaintBoxPeer(c);
  }
  // Reached only for a kind no case lists.
  return nullptr;
}

int Win32Backend::ShowMessageBox(Form* owner, const std::string& text, const std::string& caption,
                                 unsigned flags) {
  // A null owner gives a message box with no owner window; the result is MessageBoxW's answer.
  return MessageBoxW(owner ? WindowOf(*owner) : nullptr, platform::Widen(text).c_str(),
                     platform::Widen(caption).c_str(), flags);
}

int Win32Backend::PopupMenu(Control& at, int x, int y, const Menu& menu) {
  HWND window = WindowOf(at);
  if (!window) return -1;
  HMENU popup = CreatePopupMenu();
  if (!popup) return -1;
  for (size_t i = 0; i < menu.size(); ++i) {
    const MenuItem& item = menu[i];
    // An item with empty text becomes a separator.
    if (item.Text.empty()) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const UINT flags = MF_STRING | (item.Checked ? MF_CHECKED : 0) | (item.Enabled ? 0 : MF_GRAYED);
    // Item ids start at 1: TrackPopupMenuEx answers 0 for a menu left without a choice.
    AppendMenuW(popup, flags, i + 1, platform::Widen(item.Text).c_str());
  }
  POINT where{x, y};
  // x and y are in the client coordinates of `at`.
  ClientToScreen(window, &where);
  // TPM_RETURNCMD makes the call answer the chosen id instead of posting WM_COMMAND; the top-level
  // window owns the menu.
  const int chosen = TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                      where.x, where.y, GetAncestor(window, GA_ROOT), nullptr);
  DestroyMenu(popup);
  // Picking the third item answers 3, returned as 2; no pick answers 0, returned as -1.
  return chosen - 1;
}

bool Win32Backend::Preprocess(MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  // When WindowPeer::Of finds nothing for the top-level window, Tab is left to normal dispatch.
  if (!root || !WindowPeer::Of(root)) return false;
  // GetKeyState is negative while Shift is held, which steps backwards.
  HWND next = GetNextDlgTabItem(root, GetFocus(), GetKeyState(VK_SHIFT) < 0);
  if (next) SetFocus(next);
  // Tab is taken even when no next item is found.
  return true;
}

void Win32Backend::RunLoop(const std::function<bool()>& done) {
  MSG msg;
  while (!done()) {
    // GetMessageW answers 0 for WM_QUIT and -1 on error.
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // outer loops end too
      return;
    }
    if (got < 0) return;
    if (Preprocess(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Backend::ProcessMessages() {
  MSG msg;
  // Drains the queue without waiting; a WM_QUIT found here is posted again so the running loop
  // still ends.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (Preprocess(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Backend::PostQuit() {
  PostQuitMessage(0);
}

void Win32Backend::FrameSize(BorderStyle border, int dpi, int& dx, int& dy) {
  // The frame is measured by growing a 100 by 100 client rectangle: a result of -8, -31, 108, 108
  // gives dx 16 and dy 39.
  RECT r{0, 0, 100, 100};
  // A sizeable form has the overlapped frame; any other border has the dialog frame.
  if (border == BorderStyle::Sizeable)
    AdjustWindowRectForDpi(r, WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT, dpi);
  else
    AdjustWindowRectForDpi(r, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, dpi);
  dx = r.right - r.left - 100;
  dy = r.bottom - r.top - 100;
}

int Win32Backend::DpiAt(const Rect& where) {
  const RECT r{where.left, where.top, where.Right(), where.Bottom()};
  // A rectangle off every monitor is measured on the primary one.
  return MonitorDpi(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY));
}

Rect Win32Backend::Screen() {
  // The primary screen's size only.
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32Backend::SetWaitCursor(bool on) {
  // Now, as no message is handled while the job runs; windows ask again (WM_SETCURSOR) when
  // the pointer next moves.
  SetCursor(LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

}  // namespace framix::ui::win32

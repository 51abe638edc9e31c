#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "ui/application.h"
#include "ui/win32/peers.h"
#include "ui/win32/win32_backend.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {
namespace {

DWORD StyleOf(const Form& form) {
  const DWORD frame = form.Border == BorderStyle::Sizeable ? WS_OVERLAPPEDWINDOW
                                                           : WS_POPUP | WS_CAPTION | WS_SYSMENU;
  return frame | WS_CLIPCHILDREN;
}

DWORD ExStyleOf(const Form& form) {
  return WS_EX_CONTROLPARENT | (form.Border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0);
}

class FormPeer : public WindowPeer {
 public:
  explicit FormPeer(Form& form) : WindowPeer(form), form_(form) {
    Form* main = form.App().MainForm();
    HWND owner = nullptr;
    if (main && main != &form && main->GetPeer())
      owner = static_cast<WindowPeer*>(main->GetPeer())->Hwnd();
    const wchar_t* cls =
        OwnClass(platform::Widen(form.ClassName.empty() ? "FramixForm" : form.ClassName).c_str(),
                 reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), CS_DBLCLKS);
    applying_ = true;
    Create(cls, StyleOf(form), ExStyleOf(form), owner);
    applying_ = false;
    if (form.AcceptFiles()) DragAcceptFiles(hwnd_, TRUE);
    // The window may have opened on another screen than the one the form expected.
    if (const int dpi = WindowDpi(hwnd_); dpi != form.Dpi()) {
      form.App().Dispatch([&] { form.ChangeDpi(dpi); });
    }
    KeepClientSize();
  }

  void Sync(Prop what) override {
    if (!hwnd_) return;
    switch (what) {
      case Prop::Visible:
        ShowWindow(hwnd_, form_.Visible() ? SW_SHOW : SW_HIDE);
        break;
      case Prop::AcceptFiles:
        DragAcceptFiles(hwnd_, form_.AcceptFiles());
        break;
      default:
        WindowPeer::Sync(what);
    }
  }

 protected:
  void PlaceWindow() override {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const Rect& b = form_.Bounds();
    if (r.left == b.left && r.top == b.top && r.right - r.left == b.width &&
        r.bottom - r.top == b.height)
      return;
    applying_ = true;
    SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
    applying_ = false;
  }

  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    switch (msg) {
      case WM_CLOSE:
        form_.UserClose();
        result = 0;
        return true;
      case WM_SYSCOMMAND:
        // Alt pressed and let go alone (held for a resize about the frame's centre) would put
        // a window without a menu bar into menu mode, where the next key goes to the system
        // menu instead of the photo. Alt+Space still opens that menu (its key in lp).
        if ((wp & 0xFFF0) == SC_KEYMENU && lp == 0) {
          result = 0;
          return true;
        }
        return WindowPeer::OnMessage(msg, wp, lp, result);
      case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        if (applying_ || (pos->flags & SWP_NOSIZE) || IsIconic(hwnd_) || IsZoomed(hwnd_))
          return false;
        int width = pos->cx, height = pos->cy;
        if (width == form_.Width() && height == form_.Height()) return false;
        bool accepted = true;
        form_.App().Dispatch([&] { accepted = form_.QueryResize(width, height); });
        if (!accepted) {
          pos->flags |= SWP_NOSIZE;
        } else {
          pos->cx = width;
          pos->cy = height;
        }
        return false;
      }
      case WM_SIZE:
        if (wp != SIZE_MINIMIZED) {
          RECT r;
          GetWindowRect(hwnd_, &r);
          form_.App().Dispatch(
              [&] { form_.NoteSize(r.right - r.left, r.bottom - r.top, LOWORD(lp), HIWORD(lp)); });
        }
        return false;
      case WM_MOVE: {
        RECT r;
        GetWindowRect(hwnd_, &r);
        form_.NoteMove(r.left, r.top);
        return false;
      }
      case WM_GETMINMAXINFO: {
        // The system's defaults (the screen's size as the largest) never go below the
        // least size the form is made for; a window larger than a small screen beats one
        // whose controls lie over each other.
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        const auto frame = form_.App().FrameFor(form_.Border, form_.Dpi());
        const LONG width = form_.MinClientWidth() + frame.dx;
        const LONG height = form_.MinClientHeight() + frame.dy;
        for (POINT* p : {&info->ptMinTrackSize, &info->ptMaxTrackSize, &info->ptMaxSize}) {
          p->x = std::max(p->x, width);
          p->y = std::max(p->y, height);
        }
        result = 0;
        return true;
      }
      case WM_DPICHANGED: {
        // The system moved the window to a screen of another scale (or the scale changed):
        // it suggests the bounds that keep the window's size in inches.
        const RECT& r = *reinterpret_cast<const RECT*>(lp);
        const Rect suggested{r.left, r.top, r.right - r.left, r.bottom - r.top};
        form_.App().Dispatch([&] { form_.ChangeDpi(LOWORD(wp), suggested); });
        result = 0;
        return true;
      }
      case WM_DROPFILES: {
        form_.UserDropFiles(DroppedNames(reinterpret_cast<HDROP>(wp)));
        result = 0;
        return true;
      }
      case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) return false;
        // Give the focus back to the control that had it, as a dialog would.
        if (Control* active = form_.ActiveControl(); active && active->GetPeer()) {
          HWND h = static_cast<WindowPeer*>(active->GetPeer())->Hwnd();
          if (h && IsWindowVisible(h) && IsWindowEnabled(h)) {
            SetFocus(h);
            result = 0;
            return true;
          }
        }
        if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) {
          SetFocus(first);
          result = 0;
          return true;
        }
        return false;
      default:
        return WindowPeer::OnMessage(msg, wp, lp, result);
    }
  }

 private:
  // Every dropped name, whole, however long it is.
  static std::vector<std::string> DroppedNames(HDROP drop) {
    std::vector<std::string> names;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      const UINT length = DragQueryFileW(drop, i, nullptr, 0);
      std::wstring name(length + 1, L'\0');
      DragQueryFileW(drop, i, name.data(), length + 1);
      name.resize(length);
      names.push_back(platform::Narrow(name));
    }
    DragFinish(drop);
    return names;
  }

  // The layout gives the client size; the frame is whatever this system draws.
  void KeepClientSize() {
    RECT client;
    GetClientRect(hwnd_, &client);
    if (client.right == form_.ClientWidth() && client.bottom == form_.ClientHeight()) return;
    RECT want{0, 0, form_.ClientWidth(), form_.ClientHeight()};
    AdjustWindowRectForDpi(want, StyleOf(form_), ExStyleOf(form_), form_.Dpi());
    applying_ = true;
    SetWindowPos(hwnd_, nullptr, 0, 0, want.right - want.left, want.bottom - want.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    applying_ = false;
  }

  Form& form_;
  bool applying_ = false;
};

}  // namespace

std::unique_ptr<Peer> MakeFormPeer(Form& form) {
  return std::make_unique<FormPeer>(form);
}

}  // namespace framix::ui::win32

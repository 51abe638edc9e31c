/*
 * Hosts the system's browser ActiveX control in an ATL "AtlAxWin" window, with atl.dll loaded at
 * run time, and navigates it to the control's address. Atl() initializes OLE, loads the library
 * and initializes ATL once, on first use; the peer's constructor makes the host window and asks it
 * for the IWebBrowser2 interface, which the peer holds until it is destroyed. SyncText navigates
 * through that interface and throws, with the system's text for the error, when navigation fails
 * or no browser is there.
 */
#include <windows.h>

#include <exdisp.h>
#include <ole2.h>
#include <oleauto.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/win32/wide.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_peer.h"

namespace framix::ui::win32 {
namespace {

// The system's browser control, hosted by ATL's "AtlAxWin" window class, which creates the
// control named by its window text and does all the in-place activation.
using AtlAxWinInitFn = BOOL(WINAPI*)();
using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

struct AtlHost {
  // Can be set while ready is false, when AtlAxWinInit is missing or fails.
  AtlAxGetControlFn getControl = nullptr;
  bool ready = false;
};

const AtlHost& Atl() {
  // A function-local static: the loading runs once, on the first call, and its result, failed or
  // not, is kept for later calls.
  static const AtlHost host = [] {
    AtlHost h;
    OleInitialize(nullptr);  // the GUI thread hosts an ActiveX control from now on
    HMODULE atl = LoadLibraryW(L"atl.dll");
    if (!atl) return h;
    auto init = reinterpret_cast<AtlAxWinInitFn>(
        reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    h.getControl = reinterpret_cast<AtlAxGetControlFn>(
        reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    // Ready only when both exports were found and AtlAxWinInit, which registers the AtlAxWin
    // class, succeeded.
    h.ready = init && h.getControl && init();
    return h;
  }();
  return host;
}

std::string NavigateError(HRESULT hr) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text, so the address of the
  // pointer is passed and LocalFree releases it.
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (text) {
    message = platform::Narrow(text);
    LocalFree(text);
    // System messages end in a line break, which is cut off.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
      message.pop_back();
  }
  if (message.empty()) {
    char code[32];
    // The code as eight hex digits, zero-padded: a code of 0x1F reads "OLE error 0000001F".
    std::snprintf(code, sizeof code, "OLE error %08lX", static_cast<unsigned long>(hr));
    message = code;
  }
  return message;
}

class WebBrowserPeer : public WindowPeer {
 public:
  explicit WebBrowserPeer(WebBrowser& browser) : WindowPeer(browser), browser_(browser) {
    const bool hosted = Atl().ready;
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (browser.Visible()) style |= WS_VISIBLE;
    const Rect& b = browser.Bounds();
    // Without ATL there is no browser: a plain frame holds its place and Navigate fails.
    hwnd_ = CreateWindowExW(0, hosted ? L"AtlAxWin" : L"STATIC", hosted ? L"Shell.Explorer.2" : L"",
                            style, b.left, b.top, b.width, b.height, ParentWindow(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("Cannot create the window of " + browser.Name);
    Adopt(hwnd_);
    if (hosted) {
      IUnknown* control = nullptr;
      if (SUCCEEDED(Atl().getControl(hwnd_, &control)) && control) {
        // web_ stays null when the host holds no control or the control has no IWebBrowser2;
        // SyncText then throws. The control's own reference is released here, web_ keeps the one
        // QueryInterface added.
        control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&web_));
        control->Release();
      }
    }
  }
  ~WebBrowserPeer() override {
    if (web_) web_->Release();
  }

 protected:
  // The address is the control's state; showing it means navigating there.
  void SyncText() override {
    // An empty address navigates nowhere and raises no error.
    if (browser_.LocationURL().empty()) return;
    // Starts as a failure, so a missing browser reports as one.
    HRESULT hr = E_NOINTERFACE;
    if (web_) {
      BSTR url = SysAllocString(platform::Widen(browser_.LocationURL()).c_str());
      // One empty VARIANT stands for all four optional arguments: flags, target frame, post data
      // and headers.
      VARIANT empty;
      VariantInit(&empty);
      hr = web_->Navigate(url, &empty, &empty, &empty, &empty);
      SysFreeString(url);
    }
    if (FAILED(hr)) throw std::runtime_error(NavigateError(hr));
  }

 private:
  WebBrowser& browser_;
  IWebBrowser2* web_ = nullptr;
};

}  // namespace

std::unique_ptr<Peer> MakeWebBrowserPeer(WebBrowser& browser) {
  return std::make_unique<WebBrowserPeer>(browser);
}

}  // namespace framix::ui::win32

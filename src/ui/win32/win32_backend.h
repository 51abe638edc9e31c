#pragma once

#include <windows.h>

#include "ui/backend.h"

namespace framix::ui::win32 {

// The real window system: creates Common Controls 6 windows for the controls, runs the
// message loop (with Tab moving between controls) and shows message boxes. Creating it
// reads the user's decimal separator.
class Win32Backend : public Backend {
 public:
  Win32Backend();

  std::unique_ptr<Peer> CreatePeer(Control& control) override;
  int ShowMessageBox(Form* owner, const std::string& text, const std::string& caption,
                     unsigned flags) override;
  int PopupMenu(Control& at, int x, int y, const Menu& menu) override;
  void RunLoop(const std::function<bool()>& done) override;
  void ProcessMessages() override;
  void PostQuit() override;
  void FrameSize(BorderStyle border, int dpi, int& dx, int& dy) override;
  Rect Screen() override;
  int DpiAt(const Rect& where) override;
  void SetWaitCursor(bool on) override;

 private:
  bool Preprocess(MSG& msg);
};

// The window of a control that has one, else null.
HWND WindowOf(const Control& control);

// Windows 10's per-monitor DPI calls, looked up when first used, so that the program still
// starts on a system without them; there every window has the screen's one DPI.
int WindowDpi(HWND window);
int MonitorDpi(HMONITOR monitor);
void AdjustWindowRectForDpi(RECT& r, DWORD style, DWORD exStyle, int dpi);

// The user's decimal separator (LOCALE_SDECIMAL), "." when it is not one character.
char ReadLocaleDecimalSeparator();

}  // namespace framix::ui::win32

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
  void RunLoop(const std::function<bool()>& done) override;
  void ProcessMessages() override;
  void PostQuit() override;
  void FrameSize(BorderStyle border, int& dx, int& dy) override;
  Rect Screen() override;
  void SetWaitCursor(bool on) override;

 private:
  bool Preprocess(MSG& msg);
};

// The window of a control that has one, else null.
HWND WindowOf(const Control& control);

// The user's decimal separator (LOCALE_SDECIMAL), "." when it is not one character.
char ReadLocaleDecimalSeparator();

}  // namespace framix::ui::win32

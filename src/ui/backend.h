#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace framix::ui {

// A window system the application can show its forms on (ui/win32/ has the real one).
class Backend {
 public:
  virtual ~Backend() = default;
  // Creates the real window of a control whose parent's window already exists.
  virtual std::unique_ptr<Peer> CreatePeer(Control& control) = 0;
  virtual int ShowMessageBox(Form* owner, const std::string& text, const std::string& caption,
                             unsigned flags) = 0;
  // Shows a shortcut menu at a point of a control (its client pixels) until the user picks
  // an item or leaves it: the item's index, or -1.
  virtual int PopupMenu(Control& at, int x, int y, const Menu& menu) = 0;
  // Handles window messages until done() holds or the application quits.
  virtual void RunLoop(const std::function<bool()>& done) = 0;
  virtual void ProcessMessages() = 0;
  virtual void PostQuit() = 0;
  // Outer size minus client size for a window of this border at this DPI.
  virtual void FrameSize(BorderStyle border, int dpi, int& dx, int& dy) = 0;
  virtual Rect Screen() = 0;
  // The DPI of the screen that shows most of this rectangle of the desktop.
  virtual int DpiAt(const Rect& where) = 0;
  // Shows the hourglass over the program's windows, or gives the pointer back.
  virtual void SetWaitCursor(bool on) { (void)on; }
};

}  // namespace framix::ui

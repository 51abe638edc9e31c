#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/menu.h"
#include "ui/types.h"

namespace framix::ui {

class Backend;

// Message-box flags and results, the numbers Windows uses.
namespace mb {
inline constexpr unsigned Ok = 0x0, OkCancel = 0x1, YesNoCancel = 0x3, YesNo = 0x4,
                          IconError = 0x10, IconQuestion = 0x20, IconWarning = 0x30,
                          IconInformation = 0x40;
inline constexpr int IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7;
}  // namespace mb

// The program as a whole: its title (the caption of its message boxes), its windows, the
// message loop, and the default error box that shows the message of an error a handler
// lets through. Without a backend everything runs headless: windows have no real window,
// message boxes go to OnMessageBox (or answer OK), modal windows to OnModal.
class Application {
 public:
  Application() = default;
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  std::string Title;

  // Replaces the message box (tests watch or answer it here).
  std::function<int(const std::string& text, const std::string& caption, unsigned flags)>
      OnMessageBox;
  // Replaces the default error box.
  std::function<void(const std::exception& error)> OnException;
  // Headless only: plays the user's part while a window is shown modally.
  std::function<void(Form& form)> OnModal;
  // Replaces the shortcut menu: the index of the item the user picks, or -1 (tests play
  // the user here; headless without it, nothing is picked).
  std::function<int(const Menu& menu)> OnPopupMenu;

  void SetBackend(Backend* backend) { backend_ = backend; }
  Backend* GetBackend() const { return backend_; }

  // Runs the form's OnCreate; the first form created is the main window. Its real window
  // comes with its first showing, or earlier from Realize.
  void CreateForm(Form& form);
  // Creates the real windows of a form and its controls now (with a backend), from the
  // state the controls hold.
  void Realize(Form& form);
  Form* MainForm() const { return mainForm_; }
  const std::vector<Form*>& Forms() const { return forms_; }

  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
  // Shows a shortcut menu at a point of a control and runs the item picked, if any.
  void PopupMenu(Control& at, int x, int y, const Menu& menu);
  void ShowException(const std::exception& error);

  // Runs f; an error it lets through goes to the error box instead of further up.
  template <class F>
  void Dispatch(F&& f) noexcept {
    try {
      f();
    } catch (const std::exception& e) {
      ShowError(e);
    } catch (...) {
      ShowError(std::runtime_error("Unknown error"));
    }
  }

  // The hourglass over the program while a long job runs on the GUI thread; calls nest.
  void BeginWait();
  void EndWait();
  bool Waiting() const { return waitDepth_ > 0; }

  // The message loop, until the main window closes.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  void ProcessMessages();

  // Outer minus client size of a window of this border at this DPI.
  struct Frame {
    int dx = 16, dy = 39;
  };
  Frame FrameFor(BorderStyle border, int dpi) const;
  Rect Screen() const;
  // The DPI of the screen under this rectangle of the desktop.
  int DpiAt(const Rect& where) const;
  // Without a backend: the DPI of the screen windows open on.
  int ScreenDpi = kDesignDpi;

  // The application of controls that live outside any window.
  static Application& Headless();

 private:
  friend class Form;
  void Register(Form* form) { forms_.push_back(form); }
  void Unregister(Form* form);
  void RunModal(Form& form);
  void CreatePeers(Control& control);
  void ShowError(const std::exception& e) noexcept;

  Backend* backend_ = nullptr;
  Form* mainForm_ = nullptr;
  std::vector<Form*> forms_;
  bool terminated_ = false;
  int waitDepth_ = 0;
};

// Shows the wait cursor for as long as it lives.
class WaitCursor {
 public:
  explicit WaitCursor(Application& app) : app_(app) { app_.BeginWait(); }
  ~WaitCursor() { app_.EndWait(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Application& app_;
};

}  // namespace framix::ui

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/dpi.h"

namespace framix::ui {

class Application;
class Button;

enum class BorderStyle : uint8_t { Sizeable, Dialog };
enum class FormPosition : uint8_t { Designed, ScreenCenter };

// A top-level window. Bounds() are the outer bounds; the controls sit in the client area.
//
// Events:
// - OnCreate once, when Application::CreateForm creates the window;
// - OnShow each time the window becomes visible (just after it appears, so handlers can
//   draw on it); the first show runs OnResize first, for the first layout;
// - OnResize after every change of the size once the window is created, by code or by
//   the user;
// - OnCanResize before every change of the outer size, by code or by the user; the
//   handler may change the new size or refuse it (resize = false);
// - OnDestroy once, from DoDestroy(), which the owning window calls in its destructor
//   while its controls still exist;
// - OnDpiChanged when the window takes another DPI (its first showing on a screen of
//   another scale than 96 DPI, or a move to one), after its controls have taken their
//   layout bounds at the new DPI and before the OnResize that always follows;
// - OnClose when the window is closed, by the user or by code, before it hides (the
//   main window: before the application ends);
// - OnDropFiles with the full names of files dropped on the window, once it accepts them;
// - OnShortCut first for every key the user presses in the window, whichever control has
//   the focus; a handler that sets the key to 0 takes it, and the control never sees it.
class Form : public Control {
 public:
  explicit Form(Application& app);
  ~Form() override;

  Application& App() { return app_; }
  // The Win32 window class name, by which other programs may find the window.
  std::string ClassName;
  BorderStyle Border = BorderStyle::Sizeable;
  FormPosition Position = FormPosition::ScreenCenter;

  std::function<void()> OnCreate, OnShow, OnDestroy, OnResize, OnDpiChanged, OnClose;
  std::function<void(int& newWidth, int& newHeight, bool& resize)> OnCanResize;
  std::function<void(const std::vector<std::string>& names)> OnDropFiles;
  std::function<void(uint16_t& key, ShiftState shift)> OnShortCut;

  const std::string& Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  // Dpi() is that of the screen the window is on, and every bound is in its pixels. A
  // window takes the DPI of its screen when it is first shown (or its real window is made),
  // and another when the system moves it to a screen of another scale.
  // The window is at another DPI now: every control with layout bounds is placed again at
  // it, the window takes the suggested outer bounds (without them, its client area scaled
  // from the old DPI), and OnDpiChanged and OnResize run.
  void ChangeDpi(int dpi, const std::optional<Rect>& suggestedOuter = std::nullopt);
  // The least client area the window is made for at its DPI (none by default). The real
  // window tells the system, so that neither sizing by the user nor a maximised window
  // nor a move to another screen makes it smaller.
  virtual int MinClientWidth() const { return 0; }
  virtual int MinClientHeight() const { return 0; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);
  void SetBounds(const Rect& r) override;
  Rect ClientArea() const override { return {0, 0, clientWidth_, clientHeight_}; }

  bool AcceptFiles() const { return acceptFiles_; }
  void SetAcceptFiles(bool accept);

  void Show();
  void Hide();
  void SetVisible(bool v) override;
  // Shows the window, keeps the others disabled and returns when ModalResult is set (or the
  // window is closed: mrCancel). Without a window system, Application::OnModal plays the
  // user's part.
  int ShowModal();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  // A modal window ends with mrCancel; the main window ends the application; any other
  // window is hidden.
  void Close();

  Control* ActiveControl() const { return active_; }
  // Enter clicks the default button, Escape the cancel button; false when there is none.
  bool DialogKey(uint16_t key);

  void DoCreate();
  void DoDestroy();
  // Takes the DPI of the screen the window will open on, once, before it is first shown or
  // its real window is made.
  void TakeScreenDpi();

  // Requests and input from the window system; headless tests call them the same way.
  bool QueryResize(int& width, int& height);
  void UserResize(int width, int height);
  void UserClose();
  void UserDropFiles(const std::vector<std::string>& names);
  // The window system has given the window a new outer and client size.
  void NoteSize(int outerWidth, int outerHeight, int clientWidth, int clientHeight);
  void NoteMove(int left, int top) {
    bounds_.left = left;
    bounds_.top = top;
  }

 private:
  friend class Control;
  void NoteFocus(Control* c);
  void Forget(Control* c);
  Button* FindButton(bool wantDefault, Control* in);
  static void ScaleControls(Control& c);
  bool ApplySize(int outerWidth, int outerHeight, int clientWidth, int clientHeight);

  Application& app_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int dpi_ = kDesignDpi;
  bool dpiTaken_ = false;
  bool acceptFiles_ = false;
  bool created_ = false;
  bool destroyed_ = false;
  bool shownOnce_ = false;
  bool modal_ = false;
  int modalResult_ = mrNone;
  Control* active_ = nullptr;
};

}  // namespace framix::ui

/*
 * Keeps the program's forms and routes window work either to a Backend or, without one, to
 * headless answers and hooks. Only Form, as a friend, can register and unregister itself. The
 * first form created becomes the main form. Dispatch runs handlers so that errors reach
 * ShowException, and ShowError keeps a failing error box from throwing. Run and RunModal spin the
 * backend loop until termination or a modal result.
 */
#include "ui/application.h"

#include <algorithm>

#include "ui/backend.h"
#include "ui/dpi.h"
#include "ui/event.h"

namespace framix::ui {

Application::~Application() {
  // Each form still registered is asked to drop its real windows before the application goes.
  for (Form* f : forms_) f->DropPeers();
}

void Application::Unregister(Form* form) {
  std::erase(forms_, form);
  // Clearing the main form here keeps MainForm from pointing at a form that is gone.
  if (mainForm_ == form) mainForm_ = nullptr;
}

void Application::CreateForm(Form& form) {
  // Only the first form created becomes the main form; later calls leave it as it is.
  if (!mainForm_) mainForm_ = &form;
  Dispatch([&] { form.DoCreate(); });
}

void Application::Realize(Form& form) {
  // Without a backend, or when the form already has a real window, nothing happens, so a second
  // call creates no second window.
  if (!backend_ || form.GetPeer()) return;
  form.TakeScreenDpi();
  CreatePeers(form);
}

void Application::CreatePeers(Control& control) {
  // The parent's window is created before its children's, as Backend::CreatePeer requires.
  control.SetPeer(backend_->CreatePeer(control));
  // Windows are created in tab order, which is also the order the Tab key walks.
  std::vector<Control*> children = control.Children();
  // stable_sort keeps children with equal TabOrder in their original order.
  std::stable_sort(children.begin(), children.end(),
                   [](Control* a, Control* b) { return a->TabOrder < b->TabOrder; });
  for (Control* child : children) CreatePeers(*child);
}

int Application::ShowMessageBox(const std::string& text, const std::string& caption,
                                unsigned flags) {
  if (OnMessageBox) return OnMessageBox(text, caption, flags);
  if (backend_) {
    Form* owner = nullptr;
    for (Form* f : forms_)
      if (f->Visible() && f->Enabled()) owner = f;
    return backend_->ShowMessageBox(owner, text, caption, flags);
  }
  // The low four bits select the buttons. Example: mb::YesNo | mb::IconQuestion is 0x24, masked to
  // 0x4, so the headless answer is IdYes.
  const unsigned buttons = flags & 0xF;
  return buttons == mb::YesNo || buttons == mb::YesNoCancel ? mb::IdYes : mb::IdOk;
}

void Application::PopupMenu(Control& at, int x, int y, const Menu& menu) {
  int picked = -1;
  if (OnPopupMenu) {
    picked = OnPopupMenu(menu);
  } else if (backend_) {
    picked = backend_->PopupMenu(at, x, y, menu);
  }
  // An index out of range, such as -1 for a menu that was left, runs nothing.
  if (picked < 0 || picked >= static_cast<int>(menu.size())) return;
  const MenuItem& item = menu[static_cast<size_t>(picked)];
  // A disabled item or one without a handler does nothing; the handler runs through Dispatch, so
  // an error it lets through reaches the error box.
  if (item.Enabled && item.OnClick) Dispatch(item.OnClick);
}

void Application::ShowException(const std::exception& error) {
  if (OnException) {
    OnException(error);
    return;
  }
  ShowMessageBox(error.what(), Title, mb::Ok | mb::IconError);
}

void Application::ShowError(const std::exception& e) noexcept {
  try {
    ShowException(e);
  } catch (...) {
    // An error box that fails has nowhere left to report to.
  }
}

void Application::Run() {
  if (!backend_) return;
  // The loop runs until Terminate sets terminated_.
  backend_->RunLoop([this] { return terminated_; });
}

void Application::Terminate() {
  terminated_ = true;
  if (backend_) backend_->PostQuit();
}

void Application::BeginWait() {
  // Only the outermost BeginWait shows the hourglass. Begin, Begin, End keeps it shown; the second
  // End hides it.
  if (waitDepth_++ == 0 && backend_) backend_->SetWaitCursor(true);
}

void Application::EndWait() {
  // An EndWait without a matching BeginWait leaves the depth at zero.
  if (waitDepth_ > 0 && --waitDepth_ == 0 && backend_) backend_->SetWaitCursor(false);
}

void Application::ProcessMessages() {
  if (backend_) backend_->ProcessMessages();
}

void Application::RunModal(Form& form) {
  if (backend_) {
    // The modal loop ends when the form gets a modal result or the application terminates.
    backend_->RunLoop([&] { return form.ModalResult() != mrNone || terminated_; });
  } else {
    // Headless, OnModal plays the user and must leave a modal result itself.
    Fire(OnModal, form);
  }
}

Application::Frame Application::FrameFor(BorderStyle border, int dpi) const {
  Frame f;
  if (backend_) {
    backend_->FrameSize(border, dpi, f.dx, f.dy);
  } else {
    // Headless, the default 16 by 39 frame is scaled by ScaleForDpi to the requested DPI.
    f = {ScaleForDpi(f.dx, dpi), ScaleForDpi(f.dy, dpi)};
  }
  return f;
}

int Application::DpiAt(const Rect& where) const {
  return backend_ ? backend_->DpiAt(where) : ScreenDpi;
}

Rect Application::Screen() const {
  // Headless, the screen is a fixed 1280 by 800.
  return backend_ ? backend_->Screen() : Rect{0, 0, 1280, 800};
}

Application& Application::Headless() {
  // The headless application is created on first use and lives to the end of the program.
  static Application headless;
  return headless;
}

Color ResolveColor(Color c) {
  // Colours without the kSystemColor bit pass through; clWindowText and clWindow map to black and
  // white, and every other system colour maps to the button face.
  if (!(c & kSystemColor)) return c;
  switch (c) {
    case clWindowText:
      return clBlack;
    case clWindow:
      return clWhite;
    default:
      return 0xF0F0F0;  // button face
  }
}

}  // namespace framix::ui

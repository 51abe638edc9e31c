/*
 * Implements the top-level window: its outer and client size, DPI changes, showing, modal runs,
 * closing, default and cancel buttons and focus tracking. Each size change ends in ApplySize,
 * which stores both sizes, syncs the peer, docks the children and fires OnResize once the form is
 * created. Size changes from code and from the user first ask OnCanResize through QueryResize.
 * ShowModal disables the other enabled forms for the run of the application's modal loop, and a
 * guard restores them also when that loop throws.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/dpi.h"
#include "ui/event.h"

namespace framix::ui {

Form::Form(Application& app) : Control(ControlKind::Form), app_(app) {
  // A form starts hidden and appears only through Show.
  visible_ = false;
  app_.Register(this);
}

Form::~Form() {
  DropPeers();
  app_.Unregister(this);
}

void Form::SetClientSize(int width, int height) {
  // Client size becomes outer size by adding the frame for the current Border and DPI.
  const auto frame = app_.FrameFor(Border, dpi_);
  SetBounds({Left(), Top(), width + frame.dx, height + frame.dy});
}

void Form::SetBounds(const Rect& r) {
  int width = r.width, height = r.height;
  // Only a change of size asks OnCanResize; a handler can adjust width and height by reference,
  // and a refusal keeps the old size while the move still happens.
  if ((width != Width() || height != Height()) && !QueryResize(width, height)) {
    width = Width();
    height = Height();
  }
  const bool moved = r.left != Left() || r.top != Top();
  bounds_.left = r.left;
  bounds_.top = r.top;
  const auto frame = app_.FrameFor(Border, dpi_);
  // When ApplySize returns true it has already synced; a pure move still needs its own Bounds
  // sync.
  if (!ApplySize(width, height, width - frame.dx, height - frame.dy) && moved)
    Changed(Prop::Bounds);
}

void Form::TakeScreenDpi() {
  // The screen DPI is taken once; later changes come through ChangeDpi.
  if (dpiTaken_) return;
  const Rect where = Position == FormPosition::ScreenCenter ? app_.Screen() : Bounds();
  ChangeDpi(app_.DpiAt(where));
}

void Form::ScaleControls(Control& c) {
  c.DpiChanged();
  for (Control* child : c.Children()) ScaleControls(*child);
}

void Form::ChangeDpi(int dpi, const std::optional<Rect>& suggestedOuter) {
  // Set before the early return, so a rejected DPI still stops TakeScreenDpi from trying again.
  dpiTaken_ = true;
  if (dpi <= 0 || (dpi == dpi_ && !suggestedOuter)) return;
  const int old = dpi_;
  dpi_ = dpi;
  ScaleControls(*this);
  Fire(OnDpiChanged);
  const auto frame = app_.FrameFor(Border, dpi_);
  Rect outer = Bounds();
  if (suggestedOuter) {
    outer = *suggestedOuter;
  } else {
    // As the system suggests it: the client area keeps its size in inches.
    auto rescale = [&](int v) { return static_cast<int>((int64_t{v} * dpi + old / 2) / old); };
    outer.width = rescale(clientWidth_) + frame.dx;
    outer.height = rescale(clientHeight_) + frame.dy;
  }
  bounds_.left = outer.left;
  bounds_.top = outer.top;
  // With an unchanged size ApplySize does nothing, yet the children were scaled, so the bounds are
  // synced and the children docked again here.
  if (ApplySize(outer.width, outer.height, outer.width - frame.dx, outer.height - frame.dy)) return;
  // Same size, other pixels: everything that depends on the DPI is laid out again anyway.
  Changed(Prop::Bounds);
  AlignControls();
  if (created_) Fire(OnResize);
}

void Form::NoteSize(int outerWidth, int outerHeight, int clientWidth, int clientHeight) {
  ApplySize(outerWidth, outerHeight, clientWidth, clientHeight);
}

bool Form::ApplySize(int outerWidth, int outerHeight, int clientWidth, int clientHeight) {
  clientWidth = std::max(0, clientWidth);
  clientHeight = std::max(0, clientHeight);
  const bool outerChanged = outerWidth != Width() || outerHeight != Height();
  const bool clientChanged = clientWidth != clientWidth_ || clientHeight != clientHeight_;
  if (!outerChanged && !clientChanged) return false;
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  bounds_.width = outerWidth;
  bounds_.height = outerHeight;
  Changed(Prop::Bounds);
  AlignControls();
  // OnResize waits for DoCreate; before that, sizes change silently.
  if (created_) Fire(OnResize);
  return true;
}

void Form::SetAcceptFiles(bool accept) {
  if (accept == acceptFiles_) return;
  acceptFiles_ = accept;
  Changed(Prop::AcceptFiles);
}

void Form::Show() {
  // Showing a visible form does nothing, and OnShow does not run again.
  if (Visible()) return;
  const bool first = !shownOnce_;
  if (first) {
    shownOnce_ = true;
    TakeScreenDpi();
    // Screen 1920 wide and form 800 wide gives left 1920 minus 800, halved: 560.
    if (Position == FormPosition::ScreenCenter) {
      const Rect screen = app_.Screen();
      SetBounds({screen.left + (screen.width - Width()) / 2,
                 screen.top + (screen.height - Height()) / 2, Width(), Height()});
    }
  }
  if (app_.GetBackend() && !GetPeer()) {
    visible_ = true;  // created visible, so nobody finds the window before it shows
    app_.Realize(*this);
  } else {
    Control::SetVisible(true);
  }
  // Form events run from code here, often before the message loop: an error they let
  // through goes to the error box, as from any other handler, and the window stays.
  if (first) app_.Dispatch([&] { Fire(OnResize); });  // the first layout
  app_.Dispatch([&] { Fire(OnShow); });
}

void Form::Hide() {
  Control::SetVisible(false);
}

void Form::SetVisible(bool v) {
  v ? Show() : Hide();
}

int Form::ShowModal() {
  // Only forms enabled now are disabled, and only these are enabled again, so forms the caller had
  // disabled stay disabled.
  std::vector<Form*> disabled;
  for (Form* f : app_.Forms())
    if (f != this && f->Enabled()) {
      f->SetEnabled(false);
      disabled.push_back(f);
    }
  struct Restore {
    Form& self;
    std::vector<Form*>& others;
    ~Restore() {
      self.Hide();
      self.modal_ = false;
      for (Form* f : others) f->SetEnabled(true);
    }
  } restore{*this, disabled};

  modalResult_ = mrNone;
  modal_ = true;
  Show();
  app_.RunModal(*this);
  // A modal run that ended without a result counts as cancelled.
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  return modalResult_;
}

void Form::Close() {
  // OnClose runs in every case; a modal form only sets its result and leaves hiding to ShowModal's
  // guard.
  Fire(OnClose);
  if (modal_) {
    modalResult_ = mrCancel;
  } else if (app_.MainForm() == this) {
    Hide();
    app_.Terminate();
  } else {
    Hide();
  }
}

Button* Form::FindButton(bool wantDefault, Control* in) {
  // Depth-first in child order; the first match wins, and a hidden or disabled button is skipped
  // while its children are still searched.
  for (Control* c : in->Children()) {
    if (c->Kind() == ControlKind::Button && c->Showing() && c->Enabled()) {
      auto* b = static_cast<Button*>(c);
      if (wantDefault ? b->Default : b->Cancel) return b;
    }
    if (Button* found = FindButton(wantDefault, c)) return found;
  }
  return nullptr;
}

bool Form::DialogKey(uint16_t key) {
  if (key != keys::Return && key != keys::Escape) return false;
  Button* b = FindButton(key == keys::Return, this);
  if (!b) return false;
  // The code path, so OnClick runs directly.
  b->Click();
  return true;
}

void Form::DoCreate() {
  if (created_) return;
  created_ = true;
  Fire(OnCreate);
}

void Form::DoDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // OnDestroy runs only for a form whose OnCreate ran.
  if (created_) app_.Dispatch([&] { Fire(OnDestroy); });
  DropPeers();
}

bool Form::QueryResize(int& width, int& height) {
  bool resize = true;
  Fire(OnCanResize, width, height, resize);
  return resize;
}

void Form::UserResize(int width, int height) {
  app_.Dispatch([&] { SetBounds({Left(), Top(), width, height}); });
}

void Form::UserClose() {
  app_.Dispatch([&] { Close(); });
}

void Form::UserDropFiles(const std::vector<std::string>& names) {
  app_.Dispatch([&] { Fire(OnDropFiles, names); });
}

void Form::NoteFocus(Control* c) {
  if (c == active_) return;
  Control* previous = active_;
  // active_ changes before DoExit, so Focused() already reports the new control there; if an exit
  // handler moves the focus elsewhere, c's DoEnter is skipped.
  active_ = c;
  if (previous) previous->DoExit();
  if (c && active_ == c) c->DoEnter();
}

void Form::Forget(Control* c) {
  if (active_ == c) active_ = nullptr;
}

}  // namespace framix::ui

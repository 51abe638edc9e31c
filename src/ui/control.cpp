/*
 * Implements the base control's tree of parent and child pointers, its bounds, docking layout, DPI
 * scaling, inherited font, focus and the entry points for user input. Each setter stores the new
 * state and calls Changed, which passes the Prop to the peer only when one is attached, so a
 * control without a peer keeps working on its state alone. Layout runs through the parent's
 * AlignControls whenever a docked child's size, visibility or alignment changes. The User* methods
 * wrap their work in App().Dispatch, while Click and KeyDown do the work directly.
 */
#include "ui/control.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/event.h"
#include "ui/form.h"

namespace framix::ui {

Control::Control(ControlKind kind) : kind_(kind) {}

// The peer goes first, the form drops its pointer to this control as the active one, and children
// are orphaned rather than destroyed. A Form is its own root, hence the form != this check.
Control::~Control() {
  peer_.reset();
  if (Form* form = GetForm(); form && form != this) form->Forget(this);
  for (Control* child : children_) child->parent_ = nullptr;
  if (parent_) std::erase(parent_->children_, this);
}

void Control::SetParent(Control* parent) {
  // Setting the same parent again returns here, so a child is never appended twice to one
  // children_ list.
  if (parent == parent_) return;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (parent_ && align_ != Align::None) parent_->AlignControls();
}

Form* Control::GetForm() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  // Only a Form at the root counts; a tree of panels without a form gives nullptr.
  return c->kind_ == ControlKind::Form ? static_cast<Form*>(c) : nullptr;
}

Application& Control::App() {
  Form* form = GetForm();
  return form ? form->App() : Application::Headless();
}

Control* Control::FindControl(std::string_view name) {
  if (Name == name) return this;
  for (Control* child : children_)
    if (Control* found = child->FindControl(name)) return found;
  return nullptr;
}

void Control::SetBounds(const Rect& r) {
  // Equal bounds return before Changed, so there is no sync and no relayout.
  if (r == bounds_) return;
  const bool resized = r.width != bounds_.width || r.height != bounds_.height;
  bounds_ = r;
  Changed(Prop::Bounds);
  // Only a size change lays the children out again; a move leaves their client coordinates valid.
  if (resized) AlignControls();
  // A docked child moved by hand has its parent dock it again, except while the parent is running
  // AlignControls itself.
  if (parent_ && align_ != Align::None && !parent_->aligning_) parent_->AlignControls();
}

void Control::SetLayoutBounds(const Rect& at96) {
  layoutBounds_ = at96;
  // Kept at 96 DPI so later DPI changes scale from the layout rather than from rounded pixels:
  // left 10 and width 75 at 144 DPI give left 15, right 128, width 113.
  SetBounds(ScaleForDpi(at96, Dpi()));
}

int Control::Dpi() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  return c->kind_ == ControlKind::Form ? static_cast<const Form*>(c)->dpi_ : kDesignDpi;
}

int Control::Scaled(int at96) const {
  return ScaleForDpi(at96, Dpi());
}

void Control::DpiChanged() {
  // A control placed with plain SetBounds has no layout bounds and keeps its pixels.
  if (layoutBounds_) SetBounds(ScaleForDpi(*layoutBounds_, Dpi()));
  Changed(Prop::Dpi);
}

void Control::SetAlign(Align a) {
  if (a == align_) return;
  align_ = a;
  if (parent_) parent_->AlignControls();
}

// Docks in five passes, Top, Bottom, Left, Right, then Client, each cutting its strip from the
// shared area; hidden children take no space. Client 200x100 with a Top child 20 high and a Left
// child 50 wide gives a Client child {50, 20, 150, 80}.
void Control::AlignControls() {
  // SetBounds on the children would otherwise call back in here.
  if (aligning_) return;
  aligning_ = true;
  Rect area = ClientArea();
  int right = area.Right(), bottom = area.Bottom();
  auto place = [&](Align which, auto&& where) {
    for (Control* c : children_)
      if (c->align_ == which && c->visible_) c->SetBounds(where(c));
  };
  place(Align::Top, [&](Control* c) {
    Rect r{area.left, area.top, right - area.left, c->Height()};
    area.top += r.height;
    return r;
  });
  place(Align::Bottom, [&](Control* c) {
    bottom -= c->Height();
    return Rect{area.left, bottom, right - area.left, c->Height()};
  });
  place(Align::Left, [&](Control* c) {
    Rect r{area.left, area.top, c->Width(), bottom - area.top};
    area.left += r.width;
    return r;
  });
  place(Align::Right, [&](Control* c) {
    right -= c->Width();
    return Rect{right, area.top, c->Width(), bottom - area.top};
  });
  place(Align::Client, [&](Control*) {
    // Only this rectangle is clamped to zero, and every Client child gets the same one.
    return Rect{area.left, area.top, std::max(0, right - area.left),
                std::max(0, bottom - area.top)};
  });
  aligning_ = false;
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed(Prop::Visible);
  if (parent_ && align_ != Align::None) parent_->AlignControls();
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Control::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  Changed(Prop::Enabled);
}

void Control::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed(Prop::Text);
}

Font Control::GetFont() const {
  if (font_) return *font_;
  return parent_ ? parent_->GetFont() : Font{};
}

// There is no equality check here, so the same font still syncs this control and its followers.
void Control::SetFont(const Font& f) {
  font_ = f;
  Changed(Prop::FontLooks);
  // Children that take their parent's font follow.
  std::function<void(Control*)> follow = [&](Control* c) {
    for (Control* child : c->children_)
      if (!child->font_) {
        child->Changed(Prop::FontLooks);
        follow(child);
      }
  };
  follow(this);
}

void Control::SetCursor(Cursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  Changed(Prop::MouseCursor);
}

void Control::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Changed(Prop::Hint);
}

void Control::SetShowHint(bool show) {
  if (show == showHint_) return;
  showHint_ = show;
  Changed(Prop::Hint);
}

bool Control::Focused() const {
  const Form* form = const_cast<Control*>(this)->GetForm();
  return form && form->ActiveControl() == this;
}

void Control::SetFocus() {
  // Enabled is checked only on this control; the loop checks visibility up to, but not including,
  // the form.
  if (!CanFocus() || !enabled_) return;
  Form* form = GetForm();
  if (!form) return;
  // A hidden window still remembers which control will have the focus when it shows.
  for (const Control* c = this; c != form; c = c->parent_)
    if (!c->visible_) return;
  form->NoteFocus(this);
  Changed(Prop::Focus);
}

void Control::Click() {
  Fire(OnClick);
}

void Control::UserClick() {
  if (!enabled_) return;
  // A disabled control ignores the user's click, but Click() from code still runs OnClick.
  App().Dispatch([&] { Click(); });
}

void Control::UserKeyDown(uint16_t& key, ShiftState shift) {
  App().Dispatch([&] {
    // The form's OnShortCut sees the key first; if it sets the key to 0, the control's KeyDown is
    // skipped.
    if (Form* form = GetForm()) Fire(form->OnShortCut, key, shift);
    if (key != 0) KeyDown(key, shift);
  });
}

void Control::UserFocus() {
  Form* form = GetForm();
  if (form) App().Dispatch([&] { form->NoteFocus(this); });
}

void Control::KeyDown(uint16_t& key, ShiftState shift) {
  Fire(OnKeyDown, key, shift);
  if (key == keys::Return || key == keys::Escape) {
    Form* form = GetForm();
    // Return and Escape left by the handler go to the form's default or cancel button, and a key
    // the form used becomes 0 for overrides that run this first.
    if (form && form->DialogKey(key)) key = 0;
  }
}

void Control::SetPeer(std::unique_ptr<Peer> peer) {
  peer_ = std::move(peer);
}

void Control::DropPeers() {
  // Children lose their peers before this control.
  for (Control* child : children_) child->DropPeers();
  peer_.reset();
}

void Control::Changed(Prop what) {
  if (peer_) peer_->Sync(what);
}

}  // namespace framix::ui

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/types.h"

namespace framix::ui {

class Application;
class Form;

enum class ControlKind : uint8_t {
  Form,
  Panel,
  GroupBox,
  Label,
  Button,
  SpeedButton,
  Edit,
  NumericEdit,
  SpinEdit,
  CheckBox,
  RadioButton,
  ComboBox,
  ListBox,
  TrackBar,
  ScrollBar,
  ProgressBar,
  PaintBox,
  StatusBar,
  WebBrowser,
};

// What changed on a control, so that its real window can follow.
enum class Prop : uint8_t {
  Bounds,
  Visible,
  Enabled,
  Text,
  FontLooks,
  MouseCursor,
  Hint,
  Focus,
  Checked,
  Range,
  Position,
  Items,
  ItemsAdded,  // a list's items grew at its end; those before stay
  Selection,
  ItemIndex,
  Panels,
  Glyph,
  Pixels,
  PixelParts,  // a paint box's PresentedParts
  Invalidate,
  Capture,
  AcceptFiles,
  Dpi,  // the window moved to a screen of another scale
};

// The real window behind a control. The control keeps the state and runs the rules; the
// peer shows the state and turns the user's input into calls of the control's User*
// methods, the same calls headless tests make.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Sync(Prop what) = 0;
};

// Base of every control: name, place in the parent, bounds and alignment, visibility,
// font, colour, cursor and hint. Controls are plain members of their window; a control
// detaches itself from its parent when destroyed.
//
// Events: OnClick runs on Click() (code) and on a user's click; OnKeyDown runs for each
// key pressed while the control has the focus, and a handler that sets the key to 0
// keeps it from the control.
class Control {
 public:
  explicit Control(ControlKind kind);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  std::string Name;
  int TabOrder = -1;

  std::function<void()> OnClick;
  std::function<void(uint16_t& key, ShiftState shift)> OnKeyDown;

  Control* Parent() const { return parent_; }
  void SetParent(Control* parent);
  const std::vector<Control*>& Children() const { return children_; }
  // The window this control lives on; nullptr for a control outside any window.
  Form* GetForm();
  Application& App();
  Control* FindControl(std::string_view name);

  const Rect& Bounds() const { return bounds_; }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  virtual void SetBounds(const Rect& r);
  void SetWidth(int v) { SetBounds({bounds_.left, bounds_.top, v, bounds_.height}); }
  void SetHeight(int v) { SetBounds({bounds_.left, bounds_.top, bounds_.width, v}); }
  // Bounds given in the layout's 96-DPI pixels: kept, and placed at the window's DPI now
  // and again whenever the window's DPI changes. Bounds() are always the window's own pixels.
  void SetLayoutBounds(const Rect& at96);
  const std::optional<Rect>& LayoutBounds() const { return layoutBounds_; }
  // The DPI of the window this control lives on; the layout's 96 outside any window.
  int Dpi() const;
  // A length of the 96-DPI layout in this control's pixels.
  int Scaled(int at96) const;
  Align GetAlign() const { return align_; }
  void SetAlign(Align a);
  // The area aligned children share, in the control's own coordinates.
  virtual Rect ClientArea() const { return {0, 0, bounds_.width, bounds_.height}; }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  // Visible, and so are all its parents.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);

  // The caption of labels, buttons, boxes and windows; the contents of edit boxes.
  const std::string& Text() const { return text_; }
  virtual void SetText(const std::string& text);

  // A control without a font of its own shows its parent's.
  Font GetFont() const;
  void SetFont(const Font& f);
  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor c);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool t) { tabStop_ = t; }

  virtual bool CanFocus() const { return false; }
  bool Focused() const;
  // Moves the keyboard focus here; the control that had it runs its exit rules. Ignored
  // for a control that cannot take the focus or is hidden or disabled.
  void SetFocus();

  // The code path of a click: what a click does, without the user.
  virtual void Click();

  // Input from the user. The real window and headless tests both come in here; an error
  // a handler lets through goes to the application's error box.
  void UserClick();
  void UserKeyDown(uint16_t& key, ShiftState shift);
  void UserFocus();

  Peer* GetPeer() const { return peer_.get(); }
  void SetPeer(std::unique_ptr<Peer> peer);
  void DropPeers();

 protected:
  void Changed(Prop what);
  virtual void KeyDown(uint16_t& key, ShiftState shift);
  // The focus moved to this control, from another one of the same window or from none.
  virtual void DoEnter() {}
  // The focus moved from this control to another one of the same window.
  virtual void DoExit() {}
  // The window's DPI changed: the control takes its layout bounds at the new DPI and its
  // real window redraws itself for it. Runs for every control of the window, parents first.
  virtual void DpiChanged();
  void AlignControls();

 private:
  friend class Form;
  ControlKind kind_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  Rect bounds_;
  std::optional<Rect> layoutBounds_;
  Align align_ = Align::None;
  bool aligning_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  bool tabStop_ = false;
  bool showHint_ = false;
  std::string text_;
  std::optional<Font> font_;
  Cursor cursor_ = Cursor::Default;
  std::string hint_;
  std::unique_ptr<Peer> peer_;
};

}  // namespace framix::ui

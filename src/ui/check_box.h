#pragma once

#include "ui/control.h"

namespace framix::ui {

// Event contract: OnClick runs whenever the checked state changes, by code (SetChecked)
// or by the user's click (which toggles it), and never when the state is set to the one
// it already has.
class CheckBox : public Control {
 public:
  CheckBox() : Control(ControlKind::CheckBox) { SetTabStop(true); }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  bool CanFocus() const override { return true; }
  void Click() override { SetChecked(!checked_); }

 private:
  bool checked_ = false;
};

// Radio buttons with the same parent form one group: checking one unchecks the others.
// Event contract: OnClick runs when the button becomes checked, by code or by the user's
// click; unchecking (directly or through a sibling) runs nothing. A click on a checked
// button changes nothing. Only the checked button of a group is a tab stop.
class RadioButton : public Control {
 public:
  RadioButton() : Control(ControlKind::RadioButton) {}

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  bool CanFocus() const override { return true; }
  void Click() override { SetChecked(true); }

 private:
  bool checked_ = false;
};

}  // namespace framix::ui

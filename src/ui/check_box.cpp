/*
 * Keeps the checked state of check boxes and radio buttons and fires OnClick on the changes the
 * header's contracts name.
 */
#include "ui/check_box.h"

#include "ui/event.h"

namespace framix::ui {

void CheckBox::SetChecked(bool checked) {
  // Setting the state a box already has returns here, so OnClick never runs for it.
  if (checked == checked_) return;
  checked_ = checked;
  Changed(Prop::Checked);
  Fire(OnClick);
}

void RadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  // The tab stop follows the checked state, so only the checked button of a group is a tab stop.
  SetTabStop(checked);
  Changed(Prop::Checked);
  if (!checked) return;
  if (Control* parent = Parent())
    for (Control* sibling : parent->Children())
      if (sibling != this && sibling->Kind() == ControlKind::RadioButton)
        static_cast<RadioButton*>(sibling)->SetChecked(false);
  Fire(OnClick);
}

}  // namespace framix::ui

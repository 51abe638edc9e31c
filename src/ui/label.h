#pragma once

#include "ui/control.h"

namespace framix::ui {

// Static text. A label used as a link has a coloured, underlined font, the hand cursor and
// an OnClick handler; Click() and a user's click run OnClick.
class Label : public Control {
 public:
  Label() : Control(ControlKind::Label) {}
  bool WordWrap = false;
};

}  // namespace framix::ui

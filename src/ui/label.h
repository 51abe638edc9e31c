#pragma once

#include "ui/control.h"

namespace framix::ui {

// Static text. A label used as a link has a coloured, underlined font, the hand cursor and
// an OnClick handler; Click() and a user's click run OnClick.
// A single-line label with AutoSize takes the size of its text in the font the real window
// draws it with (headless, it keeps its laid-out bounds); a word-wrapped label keeps its box.
class Label : public Control {
 public:
  Label() : Control(ControlKind::Label) {}
  bool WordWrap = false;
  bool AutoSize = true;
};

}  // namespace framix::ui

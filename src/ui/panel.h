#pragma once

#include "ui/control.h"

namespace framix::ui {

enum class Bevel : uint8_t { None, Raised, Lowered };

// A container with an optional one-pixel bevel; aligned children fill the area inside it.
class Panel : public Control {
 public:
  Panel() : Control(ControlKind::Panel) {}

  Bevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(Bevel b) {
    bevelOuter_ = b;
    Changed(Prop::Bounds);
    AlignControls();
  }
  // Painted off screen first; the real window keeps its children out of its own paint.
  bool DoubleBuffered = false;

  Rect ClientArea() const override {
    const int inset = bevelOuter_ == Bevel::None ? 0 : 1;
    return {inset, inset, Width() - 2 * inset, Height() - 2 * inset};
  }

 private:
  Bevel bevelOuter_ = Bevel::Raised;
};

// A framed, captioned container.
class GroupBox : public Control {
 public:
  GroupBox() : Control(ControlKind::GroupBox) {}
};

// The embedded web browser's place in a window; Navigate remembers the address it was
// asked to show.
class WebBrowser : public Control {
 public:
  WebBrowser() : Control(ControlKind::WebBrowser) {}
  void Navigate(const std::string& url) {
    url_ = url;
    Changed(Prop::Text);
  }
  const std::string& LocationURL() const { return url_; }

 private:
  std::string url_;
};

}  // namespace framix::ui

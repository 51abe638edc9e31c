#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace framix::ui {

struct StatusPanel {
  // At 96 DPI; the real bar scales it to its window's DPI. kSpringPanel: the room the other
  // panels leave.
  int width = 50;
  std::string text;
};
inline constexpr int kSpringPanel = -1;

// A bar of text panels along the bottom of a window; the last panel reaches to the
// window's right edge, and a spring panel takes what room the others leave, so the panels
// after it stay at the right.
class StatusBar : public Control {
 public:
  StatusBar() : Control(ControlKind::StatusBar) {}

  // The user double-clicked a panel (its index).
  std::function<void(size_t panel)> OnPanelDoubleClick;
  void UserDoubleClick(size_t panel) {
    if (OnPanelDoubleClick && Enabled()) OnPanelDoubleClick(panel);
  }

  const std::vector<StatusPanel>& Panels() const { return panels_; }
  void SetPanels(std::vector<StatusPanel> panels) {
    panels_ = std::move(panels);
    Changed(Prop::Panels);
  }
  // Out-of-range indexes are ignored.
  void SetPanelText(size_t index, const std::string& text) {
    if (index >= panels_.size() || panels_[index].text == text) return;
    panels_[index].text = text;
    Changed(Prop::Panels);
  }

 private:
  std::vector<StatusPanel> panels_;
};

}  // namespace framix::ui

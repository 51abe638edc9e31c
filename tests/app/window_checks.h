#pragma once

// Checks of a laid-out window that hold at every DPI and in both languages: no two shown
// controls overlap, and every caption fits the room its control gives it. The caption check
// takes the measure of text as a function: the real font's under Wine, a stand-in headless.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/control.h"
#include "ui/label.h"

namespace framix::window_testing {

// "name at left,top widthxheight", for the messages.
inline std::string Describe(const ui::Control& c) {
  const ui::Rect& b = c.Bounds();
  return c.Name + " at " + std::to_string(b.left) + "," + std::to_string(b.top) + " " +
         std::to_string(b.width) + "x" + std::to_string(b.height);
}

inline bool Intersect(const ui::Rect& a, const ui::Rect& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// Every pair of shown siblings that overlap, and every shown control that leaves its
// parent's area, anywhere in the window.
inline std::vector<std::string> Overlaps(const ui::Control& parent) {
  std::vector<std::string> found;
  std::vector<const ui::Control*> shown;
  for (const ui::Control* c : parent.Children())
    if (c->Visible() && c->Width() > 0 && c->Height() > 0) shown.push_back(c);
  // A window's controls stay in its client area; a control's may cover its bevel too.
  const ui::Rect area = parent.Kind() == ui::ControlKind::Form
                            ? parent.ClientArea()
                            : ui::Rect{0, 0, parent.Width(), parent.Height()};
  for (size_t i = 0; i < shown.size(); ++i) {
    const ui::Rect& r = shown[i]->Bounds();
    if (r.left < area.left || r.top < area.top || r.Right() > area.Right() ||
        r.Bottom() > area.Bottom())
      found.push_back(Describe(*shown[i]) + " leaves " + Describe(parent));
    for (size_t j = i + 1; j < shown.size(); ++j)
      if (Intersect(r, shown[j]->Bounds()))
        found.push_back(Describe(*shown[i]) + " overlaps " + Describe(*shown[j]));
  }
  for (const ui::Control* c : shown) {
    const std::vector<std::string> inner = Overlaps(*c);
    found.insert(found.end(), inner.begin(), inner.end());
  }
  return found;
}

// The size of a text in a control's font at its DPI: on one line when wrapWidth is 0, else
// broken at spaces to lines no wider than wrapWidth.
struct TextSize {
  int width = 0, height = 0;
};
using MeasureText =
    std::function<TextSize(const ui::Control& c, const std::string& text, int wrapWidth)>;

// A caption without its accelerator marks ("&Да" shows as "Да").
inline std::string ShownCaption(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The room a label that takes its text's width has: up to the nearest shown sibling to its
// right on the same rows, or its parent's edge.
inline int RoomOfAutoSizedLabel(const ui::Control& label) {
  const ui::Rect& r = label.Bounds();
  int right = label.Parent()->ClientArea().Right();
  for (const ui::Control* c : label.Parent()->Children()) {
    const ui::Rect& o = c->Bounds();
    if (c != &label && c->Visible() && o.left >= r.left && o.top < r.Bottom() && r.top < o.Bottom())
      right = std::min(right, o.left);
  }
  return right - r.left;
}

// Every shown caption of the window that its control cuts off. The room each kind leaves
// its text, in 96-DPI pixels scaled to the window's: a check box or radio button its box
// and the gap after it (17), a push button its edges (3 on each side) and any glyph with
// the gap beside it, a group box the caption's indent and the gaps about it (16); a label
// its bounds (one that sizes itself to its text, the room beside it), a word-wrapped one its
// lines too.
inline std::vector<std::string> CutCaptions(const ui::Control& parent, const MeasureText& measure) {
  std::vector<std::string> found;
  for (const ui::Control* c : parent.Children()) {
    if (!c->Visible()) continue;
    const std::vector<std::string> inner = CutCaptions(*c, measure);
    found.insert(found.end(), inner.begin(), inner.end());
    const std::string text = ShownCaption(c->Text());
    if (text.empty()) continue;
    int room = c->Width();
    switch (c->Kind()) {
      case ui::ControlKind::CheckBox:
      case ui::ControlKind::RadioButton:
        room -= c->Scaled(17);
        break;
      case ui::ControlKind::Button: {
        const auto& glyph = static_cast<const ui::Button*>(c)->Glyph();
        room -= 2 * c->Scaled(3) + (glyph.Empty() ? 0 : glyph.Width() + c->Scaled(4));
        break;
      }
      case ui::ControlKind::GroupBox:
        room -= c->Scaled(16);
        break;
      case ui::ControlKind::Label:
        break;
      default:
        continue;  // edit boxes hold values, not captions
    }
    const auto* label =
        c->Kind() == ui::ControlKind::Label ? static_cast<const ui::Label*>(c) : nullptr;
    const bool wraps = label && label->WordWrap;
    if (label && label->AutoSize && !wraps) room = RoomOfAutoSizedLabel(*c);
    const TextSize size = measure(*c, text, wraps ? room : 0);
    if (size.width > room || (wraps && size.height > c->Height()))
      found.push_back(Describe(*c) + ": \"" + text + "\" takes " + std::to_string(size.width) +
                      "x" + std::to_string(size.height) + ", room " + std::to_string(room));
  }
  return found;
}

}  // namespace framix::window_testing

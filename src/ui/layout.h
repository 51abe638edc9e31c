#pragma once

#include <initializer_list>

#include "ui/control.h"

namespace framix::ui {

// The looks of a label or button text that differ from the window's font.
enum class TextStyle : uint8_t { Plain, NavyBold, BlueLink, RedLink, RedText };

// One line of a window's layout table: which control, its name and parent, its bounds
// relative to the parent's client area in pixels at 96 DPI (the window places them at its
// own), how it aligns, and its first looks.
struct LayoutRow {
  Control* control = nullptr;
  const char* name = "";
  Control* parent = nullptr;
  Rect bounds;
  Align align = Align::None;
  int tabOrder = -1;
  bool visible = true;
  const char* text = nullptr;  // caption or contents; nullptr keeps the control's own
  TextStyle style = TextStyle::Plain;
};

void ApplyLayout(std::initializer_list<LayoutRow> rows);
void ApplyTextStyle(Control& control, TextStyle style);

}  // namespace framix::ui

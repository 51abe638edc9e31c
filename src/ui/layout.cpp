/*
 * Applies a window's layout table: each row's control takes its name, parent, 96-DPI bounds,
 * alignment, tab order, visibility, optional text and text style. ApplyTextStyle edits a copy of
 * the control's font and sets it back.
 */
#include "ui/layout.h"

namespace framix::ui {

void ApplyTextStyle(Control& control, TextStyle style) {
  // A plain style returns before touching the font, so the control keeps whatever font it already
  // has.
  if (style == TextStyle::Plain) return;
  Font font = control.GetFont();
  switch (style) {
    case TextStyle::NavyBold:
      font.color = clNavy;
      font.bold = true;
      break;
    case TextStyle::BlueLink:
    case TextStyle::RedLink:
      // Both link styles also get the hand cursor.
      font.color = style == TextStyle::BlueLink ? clBlue : clRed;
      font.underline = true;
      control.SetCursor(Cursor::HandPoint);
      break;
    case TextStyle::RedText:
      font.color = clRed;
      break;
    case TextStyle::Plain:
      break;
  }
  control.SetFont(font);
}

void ApplyLayout(std::initializer_list<LayoutRow> rows) {
  for (const LayoutRow& row : rows) {
    Control& c = *row.control;
    c.Name = row.name;
    c.SetParent(row.parent);
    c.SetLayoutBounds(row.bounds);
    c.SetAlign(row.align);
    c.TabOrder = row.tabOrder;
    c.SetVisible(row.visible);
    if (row.text) c.SetText(row.text);
    ApplyTextStyle(c, row.style);
  }
}

}  // namespace framix::ui

#pragma once

#include <windows.h>

#include "ui/control.h"

namespace framix::ui::win32 {

// Shared GDI objects, made once and kept for the program's life. A font is made for a DPI:
// its size in points is that many pixels high on that screen.
HFONT FontFor(const Font& font, int dpi);
HBRUSH BrushFor(Color color);
COLORREF ColorRef(Color color);

}  // namespace framix::ui::win32

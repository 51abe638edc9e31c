#pragma once

// A stand-in for measuring captions without a window system: the advance widths of Tahoma
// at 11 pixels (8 points at 96 DPI), the face "MS Shell Dlg 2" gives on Windows and under
// Wine with Debian's fonts-wine, as Wine's GDI measured them; at other DPIs scaled up, which
// overstates them a little (the font's pixel size grows slightly less than the DPI).

#include <cstdint>
#include <string>

#include "app/window_checks.h"
#include "ui/dpi.h"

namespace framix::window_testing {

namespace stand_in {
// U+0020 to U+007E.
inline constexpr uint8_t kAscii[2][95] = {
    {3, 3, 5, 8, 6, 12, 8, 3,  4,  4, 7, 9, 3, 4, 3, 4, 6, 6, 6, 6, 6, 6, 6, 6,
     6, 6, 3, 4, 8, 8,  8, 5,  10, 7, 7, 7, 7, 6, 6, 7, 8, 4, 5, 7, 6, 9, 8, 8,
     6, 8, 7, 6, 7, 7,  7, 10, 6,  7, 7, 4, 4, 4, 8, 6, 6, 7, 6, 6, 7, 7, 4, 7,
     7, 3, 3, 6, 3, 9,  7, 6,  6,  7, 4, 5, 4, 7, 5, 8, 5, 5, 6, 5, 5, 5, 9},
    {3, 3, 6, 9, 7, 14, 9, 4,  5,  5, 8, 9, 3, 5, 3, 6,  7, 7, 7, 7, 7, 7,  7, 7,
     7, 7, 4, 4, 9, 9,  9, 6,  11, 8, 8, 8, 8, 7, 6, 8,  9, 6, 6, 8, 6, 10, 9, 9,
     7, 9, 8, 7, 7, 8,  7, 11, 8,  8, 8, 5, 6, 5, 9, 7,  6, 7, 7, 6, 8, 7,  4, 8,
     8, 4, 4, 7, 4, 10, 7, 7,  7,  8, 5, 6, 5, 8, 6, 10, 7, 6, 6, 7, 7, 7,  9}};
// U+0410 to U+044F, А to я.
inline constexpr uint8_t kCyrillic[2][64] = {
    {7, 6, 7,  6,  8, 6, 10, 6, 8,  8, 7, 8, 9, 8, 8, 8, 6, 7, 7, 6, 9, 6,
     7, 7, 11, 10, 7, 9, 6,  8, 10, 7, 7, 6, 5, 5, 7, 7, 8, 5, 7, 7, 6, 7,
     7, 7, 6,  7,  6, 6, 5,  5, 9,  5, 6, 7, 9, 9, 6, 8, 5, 6, 8, 6},
    {8, 7, 8,  6,  9, 7,  12, 7, 9,  9, 8, 9, 10, 9,  9, 9, 7,  8, 7,  7, 10, 8,
     8, 8, 12, 12, 8, 11, 8,  8, 12, 8, 7, 7, 6,  6,  8, 7, 10, 6, 8,  8, 7,  8,
     8, 8, 7,  8,  7, 6,  6,  6, 11, 7, 7, 8, 10, 11, 7, 9, 6,  7, 10, 8}};

inline int Advance(char32_t c, bool bold) {
  const int b = bold ? 1 : 0;
  if (c >= 0x20 && c <= 0x7E) return kAscii[b][c - 0x20];
  if (c >= 0x410 && c <= 0x44F) return kCyrillic[b][c - 0x410];
  return bold ? 11 : 10;  // Ё, ё, №, arrows: as wide as the widest letters
}

// The width at 96 DPI of text on one line.
inline int Width96(const std::string& utf8, bool bold) {
  int width = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    width += Advance(c, bold);
    i += length;
  }
  return width;
}
}  // namespace stand_in

// The stand-in measure: words broken to lines as DrawText breaks them, each line 13 pixels
// high at 96 DPI.
inline TextSize StandInMeasure(const ui::Control& c, const std::string& text, int wrapWidth) {
  const bool bold = c.GetFont().bold;
  const int dpi = c.Dpi();
  auto width = [&](const std::string& s) {
    const int w96 = stand_in::Width96(s, bold);
    return (w96 * dpi + ui::kDesignDpi - 1) / ui::kDesignDpi;
  };
  const int lineHeight = ui::ScaleForDpi(13, dpi);
  if (wrapWidth <= 0) return {width(text), lineHeight};
  TextSize size;
  std::string line;
  size_t start = 0;
  auto endLine = [&] {
    size.width = std::max(size.width, width(line));
    size.height += lineHeight;
    line.clear();
  };
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string joined = line.empty() ? word : line + " " + word;
    if (!line.empty() && width(joined) > wrapWidth) {
      endLine();
      line = word;
    } else {
      line = joined;
    }
    start = end + 1;
  }
  if (!line.empty()) endLine();
  return size;
}

}  // namespace framix::window_testing

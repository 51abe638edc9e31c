#include "ui/win32/gdi_objects.h"

#include <map>
#include <string>
#include <tuple>

#include "platform/win32/wide.h"

namespace framix::ui::win32 {
namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Whether a face can show Russian text; Wine's bitmap "MS Sans Serif" may not.
bool HasCyrillic(const std::wstring& face) {
  LOGFONTW lf{};
  lf.lfCharSet = RUSSIAN_CHARSET;
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &lf, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

}  // namespace

HFONT FontFor(const Font& font, int dpi) {
  static std::map<std::tuple<std::string, int, bool, bool, int>, HFONT> fonts;
  const auto key = std::make_tuple(font.name, font.size, font.bold, font.underline, dpi);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  // "MS Sans Serif" is a bitmap font of a few pixel sizes, which would not follow the DPI;
  // the dialog face Windows maps to its scalable UI font (Tahoma, of the same metrics)
  // takes its place, as in the system's own dialogs.
  constexpr wchar_t kDialogFace[] = L"MS Shell Dlg 2";
  std::wstring face = font.name == "MS Sans Serif" ? kDialogFace : platform::Widen(font.name);
  if (face != kDialogFace && !HasCyrillic(face)) face = L"Tahoma";
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(font.size, dpi, 72);
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = font.underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  HFONT h = CreateFontIndirectW(&lf);
  fonts[key] = h;
  return h;
}

COLORREF ColorRef(Color color) {
  if (color & kSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color);
}

HBRUSH BrushFor(Color color) {
  if (color & kSystemColor) return GetSysColorBrush(static_cast<int>(color & 0xFF));
  static std::map<Color, HBRUSH> brushes;
  HBRUSH& b = brushes[color];
  if (!b) b = CreateSolidBrush(static_cast<COLORREF>(color));
  return b;
}

}  // namespace framix::ui::win32

// Looks that the real controls must take from the control layer: fonts, text colours,
// the link cursor and the glyph buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/glyphs.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/panel.h"
#include "ui/win32/win32_backend.h"

namespace framix::ui {
namespace {

using win32::WindowOf;

TEST(ControlLooksWin32, LabelFontsAndColoursInAnyContainer) {
  win32::Win32Backend backend;
  Application app;
  app.SetBackend(&backend);
  Form form(app);
  // An 8-point font on the form. The labels take its size, so each expects an lfHeight of -11: 8
  // points at 96 dpi rounds to 11 pixels, and the negative sign means character height.
  form.SetFont({"MS Sans Serif", 8, clWindowText, false, false});
  form.SetClientSize(300, 200);
  GroupBox group;
  Panel panel;
  Label navy, link, plain;
  ApplyLayout({
      {&group, "group", &form, {0, 0, 150, 100}},
      {&panel, "panel", &form, {150, 0, 150, 100}},
      {&navy, "navy", &group, {8, 18, 80, 13}, Align::None, -1, true, "Фрамикс", TextStyle::NavyBold},
      {&link, "link", &panel, {8, 18, 80, 13}, Align::None, -1, true, "Ссылка", TextStyle::BlueLink},
      {&plain, "plain", &form, {8, 120, 80, 13}, Align::None, -1, true, "Текст"},
  });
  // Realize makes the real windows; the form is never shown in this test.
  app.Realize(form);

  struct Case {
    const Label* label;
    LONG weight;
    BYTE underline;
    COLORREF color;
  };
  for (const Case& c : {Case{&navy, FW_BOLD, FALSE, RGB(0, 0, 128)},
                        Case{&link, FW_NORMAL, TRUE, RGB(0, 0, 255)},
                        Case{&plain, FW_NORMAL, FALSE, GetSysColor(COLOR_WINDOWTEXT)}}) {
    HWND h = WindowOf(*c.label);
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, c.weight) << c.label->Name;
    EXPECT_EQ(lf.lfUnderline, c.underline) << c.label->Name;
    EXPECT_EQ(lf.lfHeight, -11) << c.label->Name;
    HDC dc = CreateCompatibleDC(nullptr);
    // WM_CTLCOLORSTATIC goes to the label's own parent: the group box, the panel or the form. That
    // parent sets the text colour on the given DC and returns the background brush.
    const auto brush = SendMessageW(GetParent(h), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(GetTextColor(dc), c.color) << c.label->Name;
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_BTNFACE)) << c.label->Name;
    DeleteDC(dc);
  }

  // A single-line label takes its text's size in the real font; its window follows.
  RECT r;
  // The label shrank to its text's width in the real font, and its window's width matches the
  // control's Width.
  GetWindowRect(WindowOf(plain), &r);
  EXPECT_EQ(r.right - r.left, plain.Width());
  EXPECT_GT(plain.Width(), 0);
  EXPECT_LT(plain.Width(), 80) << "narrower than laid out: the text is short";
}

}  // namespace
}  // namespace framix::ui

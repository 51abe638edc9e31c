#include "app/feedback_window.h"

#include "ui/glyphs.h"
#include "ui/layout.h"

namespace framix {

using ui::Align;

TForm2::TForm2(ui::Application& app) : ui::Form(app) {
  Name = "Form2";
  ClassName = "TForm2";
  SetCaption("Обратная связь");
  SetFont({.name = "MS Sans Serif", .size = 8});
  SetBounds({0, 0, 480, 414});

  // clang-format off
  ui::ApplyLayout({
    // control     name           parent   left, top, width, height  alignment      tab  visible  text
    {&Panel1,      "Panel1",      this,    {0, 0, 464, 41},          Align::Top,     0,  true},
    {&BitBtn1,     "BitBtn1",     &Panel1, {384, 8, 75, 25},         Align::None,   -1,  true,    "Выход"},
    {&WebBrowser1, "WebBrowser1", this,    {0, 41, 464, 334},        Align::Client,  1},
  });
  // clang-format on

  BitBtn1.ClosesForm = true;
  BitBtn1.SetGlyph([](int dpi) { return ui::CloseGlyph(dpi); });
}

TForm2::~TForm2() {
  DoDestroy();
}

}  // namespace framix

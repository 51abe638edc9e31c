/*
 * Builds the update question dialog: a caption, one label, a check box and Yes and No buttons at
 * fixed client coordinates. Yes answers Enter and No answers Escape. The constructor uses built-in
 * texts and only registers FormCreate. The language's texts replace them when creation fires.
 */
#include "app/dialog_window.h"

#include "ui/glyphs.h"
#include "ui/layout.h"

namespace framix {

using ui::Align;

TfmDialog::TfmDialog(ui::Application& app, std::string uiLanguage)
    : ui::Form(app), uiLanguage_(std::move(uiLanguage)) {
  Name = "fmDialog";
  ClassName = "TfmDialog";
  Border = ui::BorderStyle::Dialog;
  SetCaption("Обновление");
  SetClientSize(367, 120);

  // clang-format off
  ui::ApplyLayout({
    // control       name           parent  left, top, width, height  alignment    tab  visible  text
    {&lDialogText,   "lDialogText", this,   {16, 16, 257, 13},        Align::None, -1,  true,    "Найдено обновление. Скачать и обновить сейчас?"},
    {&CheckBox1,     "CheckBox1",   this,   {16, 48, 217, 17},        Align::None,  2,  true,    "Не показывать это сообщение"},
    {&btnYes,        "btnYes",      this,   {102, 78, 75, 25},        Align::None,  0,  true,    "&Да"},
    {&btnNo,         "btnNo",       this,   {190, 78, 75, 25},        Align::None,  1,  true,    "&Нет"},
  });
  // clang-format on

  btnYes.Default = true;
  btnYes.ModalResult = ui::mrYes;
  btnYes.SetGlyph([](int dpi) { return ui::YesGlyph(dpi); });
  btnNo.Cancel = true;
  btnNo.ModalResult = ui::mrNo;
  btnNo.SetGlyph([](int dpi) { return ui::NoGlyph(dpi); });

  // FormCreate reads uiLanguage_, which the member initializer has already set, so the texts
  // follow the language passed to the constructor.
  OnCreate = [this] { FormCreate(); };
}

TfmDialog::~TfmDialog() {
  DoDestroy();
}

}  // namespace framix

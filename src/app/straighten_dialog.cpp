#include "app/straighten_dialog.h"

#include "ui/layout.h"

namespace framix {

using ui::Align;

TfmStraighten::TfmStraighten(ui::Application& app, const i18n::InterfaceTexts& texts)
    : ui::Form(app) {
  Name = "fmStraighten";
  ClassName = "TfmStraighten";
  Border = ui::BorderStyle::Dialog;
  SetCaption(texts.StraightenCaption);
  SetFont({.name = "MS Sans Serif", .size = 8});
  SetClientSize(244, 112);

  // clang-format off
  ui::ApplyLayout({
    // control     name         parent  left, top, width, height  alignment    tab  visible  text
    {&lExplain,    "lExplain",  this,   {12, 10, 220, 40},        Align::None, -1,  true,    texts.StraightenExplain},
    {&neAngle,     "neAngle",   this,   {12, 52, 84, 21},         Align::None,  0},
    {&btnOk,       "btnOk",     this,   {52, 80, 86, 25},         Align::None,  1,  true,    texts.FrameOk},
    {&btnCancel,   "btnCancel", this,   {146, 80, 86, 25},        Align::None,  2,  true,    texts.FrameCancel},
  });
  // clang-format on
  lExplain.WordWrap = true;
  neAngle.Min = -45;
  neAngle.Max = 45;
  neAngle.Decimals = 1;
  neAngle.WheelStep = 0.1;
  neAngle.Alignment = ui::TextAlign::Right;
  btnOk.Default = true;
  btnOk.ModalResult = ui::mrOk;
  btnCancel.Cancel = true;
  btnCancel.ModalResult = ui::mrCancel;
  neAngle.OnChange = [this] {
    const auto typed = neAngle.Value();
    if (!typed) return;  // an emptied box shows what it showed
    shown_ = *typed;
    if (preview_) preview_(*typed);
  };
}

TfmStraighten::~TfmStraighten() {
  DoDestroy();
}

std::optional<double> TfmStraighten::Ask(double degrees, std::function<void(double)> preview) {
  neAngle.SetValue(degrees);
  shown_ = degrees;
  preview_ = std::move(preview);
  neAngle.SetFocus();
  const bool kept = ShowModal() == ui::mrOk;
  preview_ = nullptr;
  if (!kept) return std::nullopt;
  // Enter on an emptied box keeps the angle the photo is shown at.
  return neAngle.Value().value_or(shown_);
}

}  // namespace framix

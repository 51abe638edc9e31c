#include "ui/button.h"

#include "ui/event.h"
#include "ui/form.h"

namespace framix::ui {

void Button::SetGlyph(image::Bitmap glyph) {
  glyph_ = std::move(glyph);
  Changed(Prop::Glyph);
}

void Button::Click() {
  Form* form = GetForm();
  if (form && ModalResult != mrNone) form->SetModalResult(ModalResult);
  Fire(OnClick);
  if (form && ClosesForm) form->Close();
}

void Button::KeyDown(uint16_t& key, ShiftState shift) {
  if (key != keys::Return) return Control::KeyDown(key, shift);
  Fire(OnKeyDown, key, shift);
  if (key == keys::Return) {
    key = 0;
    Click();
  }
}

void SpeedButton::SetGlyph(image::Bitmap glyph) {
  glyph_ = std::move(glyph);
  Changed(Prop::Glyph);
}

}  // namespace framix::ui

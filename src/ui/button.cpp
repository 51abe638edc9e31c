/*
 * Implements the buttons. Glyphs are redrawn from a stored painter whenever the DPI changes. A
 * click sets the modal result, runs OnClick and then closes the window, in that order.
 */
#include "ui/button.h"

#include "ui/event.h"
#include "ui/form.h"

namespace framix::ui {

void Button::SetGlyph(GlyphPainter painter) {
  painter_ = std::move(painter);
  // The painter is kept so that DpiChanged can redraw the glyph; an empty painter gives an empty
  // bitmap.
  glyph_ = painter_ ? painter_(Dpi()) : image::Bitmap();
  Changed(Prop::Glyph);
}

void Button::DpiChanged() {
  if (painter_) glyph_ = painter_(Dpi());
  Control::DpiChanged();
}

void Button::Click() {
  Form* form = GetForm();
  // The modal result is set on the window before OnClick runs, and the window closes only after
  // it.
  if (form && ModalResult != mrNone) form->SetModalResult(ModalResult);
  Fire(OnClick);
  if (form && ClosesForm) form->Close();
}

void Button::KeyDown(uint16_t& key, ShiftState shift) {
  // Other keys take Control's handling. Return is offered to OnKeyDown first, which can set key to
  // 0 to keep the click from happening.
  if (key != keys::Return) return Control::KeyDown(key, shift);
  Fire(OnKeyDown, key, shift);
  if (key == keys::Return) {
    // The key is set to 0 so Return is not handled again further on.
    key = 0;
    Click();
  }
}

void SpeedButton::SetGlyph(GlyphPainter painter) {
  painter_ = std::move(painter);
  glyph_ = painter_ ? painter_(Dpi()) : image::Bitmap();
  Changed(Prop::Glyph);
}

void SpeedButton::DpiChanged() {
  if (painter_) glyph_ = painter_(Dpi());
  Control::DpiChanged();
}

}  // namespace framix::ui

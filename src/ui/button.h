#pragma once

#include <functional>

#include "image/bitmap.h"
#include "ui/control.h"

namespace framix::ui {

// Draws a button's picture for a DPI (ui/glyphs.h has the program's own).
using GlyphPainter = std::function<image::Bitmap(int dpi)>;

// A push button, with or without a glyph. Click() (code) and a user's click both run
// OnClick; a button with a ModalResult first sets it on its window, which ends a modal
// showing. A button of the close kind closes its window after OnClick. Enter clicks the
// focused button, else the window's Default button; Escape clicks the Cancel button.
class Button : public Control {
 public:
  Button() : Control(ControlKind::Button) { SetTabStop(true); }

  bool Default = false;
  bool Cancel = false;
  int ModalResult = mrNone;
  bool ClosesForm = false;
  bool WordWrap = false;

  // The picture drawn for the window's DPI, again whenever it changes. Pixels of the
  // bottom-left pixel's colour are transparent.
  const image::Bitmap& Glyph() const { return glyph_; }
  void SetGlyph(GlyphPainter painter);

  bool CanFocus() const override { return true; }
  void Click() override;

 protected:
  void KeyDown(uint16_t& key, ShiftState shift) override;
  void DpiChanged() override;

 private:
  GlyphPainter painter_;
  image::Bitmap glyph_;
};

// A flat button that never takes the keyboard focus, so clicking it leaves the focus
// where it was. Click() and a user's click run OnClick.
class SpeedButton : public Control {
 public:
  SpeedButton() : Control(ControlKind::SpeedButton) {}

  bool Flat = false;

  const image::Bitmap& Glyph() const { return glyph_; }
  void SetGlyph(GlyphPainter painter);

 protected:
  void DpiChanged() override;

 private:
  GlyphPainter painter_;
  image::Bitmap glyph_;
};

}  // namespace framix::ui

#include "app/main_window.h"

#include "crop/frame_hit_test.h"

// The crop frame's mouse handlers and the output-size option handlers.

namespace framix {

SizeUnit TfmQvFramix::CheckedUnit() const {
  // Exactly one button is checked; were none, the size would be read as pixels.
  SizeUnit unit = SizeUnit::Pixels;
  if (rbInchs.Checked()) unit = SizeUnit::Inches;
  if (rbCentimetre.Checked()) unit = SizeUnit::Centimetres;
  return unit;
}

OutputSize TfmQvFramix::CurrentOutputSize() const {
  return {neWidth.Value(),
          neHeight.Value(),
          CheckedUnit(),
          neDPI.Value(),
          chbSaveProporsion.Checked(),
          chbWithoutScaling.Checked()};
}

int64_t TfmQvFramix::SizeToPixels(double Value) {
  const SizeUnit unit = CheckedUnit();
  const double dpi = unit == SizeUnit::Pixels ? 0 : neDPI.AsFloat();
  return framix::SizeToPixels(Value, unit, dpi);
}

void TfmQvFramix::UpdateSizeFieldsVisibility() {
  const SizeFieldsVisibility shown =
      SizeFieldsVisibilityFor(chbSaveProporsion.Checked(), chbWithoutScaling.Checked());
  for (ui::Control* c :
       {static_cast<ui::Control*>(&neWidth), static_cast<ui::Control*>(&neHeight),
        static_cast<ui::Control*>(&lbWidth), static_cast<ui::Control*>(&lbHeight)}) {
    c->SetVisible(shown.Sizes);
  }
  Panel4.SetVisible(shown.UnitPanel);
}

void TfmQvFramix::chbSaveProporsionClick() {
  UpdateSizeFieldsVisibility();
  // The lock decides whether the edge-middle handles are drawn; the frame stays as it is.
  if (Crop.Frame.Exists) {
    View.ComposeOverlay(FrameOverlayNow());
    View.RepaintView(false);
  }
}

void TfmQvFramix::chbWithoutScalingClick() {
  UpdateSizeFieldsVisibility();
}

RequestedProportion TfmQvFramix::ReadRequestedProportion() {
  const auto width = neWidth.Value(), height = neHeight.Value();
  if (!width || !height) {
    // An error box at every mouse move would keep the user from ever reaching the field:
    // the step goes on unlocked, and the release tells the user once.
    sizeFieldEmptyInDrag_ = true;
    return {};
  }
  return {*width, *height, chbSaveProporsion.Checked()};
}

std::optional<view::FrameOverlay> TfmQvFramix::FrameOverlayNow() const {
  if (!Crop.Frame.Exists) return std::nullopt;
  return view::FrameOverlay{Crop.Frame.ViewRect, chbSaveProporsion.Checked()};
}

void TfmQvFramix::PaintBox2MouseDown(ui::MouseButton, ui::ShiftState Shift, int X, int Y) {
  // Which button went down does not matter; the left one must be among those held.
  if (!View.PhotoLoaded || !(Shift & ui::ssLeft)) return;
  Crop.Press(View.Transform, View.PhotoSize(), chbSaveProporsion.Checked(), X, Y);
}

void TfmQvFramix::PaintBox2MouseMove(ui::ShiftState, int X, int Y) {
  if (!Crop.Dragging()) {
    PaintBox2.SetCursor(HoverCursor(Crop.Frame, chbSaveProporsion.Checked(), X, Y));
    return;
  }
  const RequestedProportion proportion =
      Crop.MoveFitsProportion() ? ReadRequestedProportion() : RequestedProportion{};
  Crop.Move(X, Y, proportion);
  View.ComposeOverlay(FrameOverlayNow());
  View.RepaintView(false);
}

void TfmQvFramix::PaintBox2MouseUp(ui::MouseButton, ui::ShiftState, int, int) {
  Crop.Release(View.Transform, View.PhotoSize());
  if (sizeFieldEmptyInDrag_) {
    sizeFieldEmptyInDrag_ = false;
    throw ui::ConvertError();
  }
}

}  // namespace framix

#include "app/main_window.h"

// The crop frame's mouse handlers and the output-size option handlers.

namespace framix {

void TfmQvFramix::chbSaveProporsionClick() {
  // The lock decides whether the edge-middle handles are drawn.
  if (View.Frame.Exists) {
    View.ComposeOverlay();
    View.RepaintView(false);
  }
}
void TfmQvFramix::chbWithoutScalingClick() {}
void TfmQvFramix::PaintBox2MouseDown(ui::MouseButton, ui::ShiftState, int, int) {}
void TfmQvFramix::PaintBox2MouseMove(ui::ShiftState, int, int) {}
void TfmQvFramix::PaintBox2MouseUp(ui::MouseButton, ui::ShiftState, int, int) {}

}  // namespace framix

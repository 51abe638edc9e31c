#pragma once

#include <optional>

#include "crop/proportion_fit.h"
#include "geometry/rectangles.h"
#include "i18n/interface_texts.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/label.h"

namespace framix {

// The frame typed in numbers: its left and top photo pixel, its width and height. With the
// proportion locked, a typed width brings the height to the proportion and a typed height
// the width, as the frame's keys do. Enter applies (the default button), Escape leaves.
class TfmFrame : public ui::Form {
 public:
  TfmFrame(ui::Application& app, const i18n::InterfaceTexts& texts);
  ~TfmFrame() override;

  ui::Label lExplain;
  ui::Label lLeft;
  ui::NumericEdit neLeft;
  ui::Label lTop;
  ui::NumericEdit neTop;
  ui::Label lWidth;
  ui::NumericEdit neWidth;
  ui::Label lHeight;
  ui::NumericEdit neHeight;
  ui::Button btnOk;
  ui::Button btnCancel;

  // Shows the frame in the boxes and waits for the user; the frame typed when they apply
  // it with numbers in every box, else nothing.
  std::optional<geometry::PixelRect> Ask(const geometry::PixelRect& frame,
                                         const RequestedProportion& proportion,
                                         geometry::PixelSize photo);

 private:
  // A side typed with the lock on: the other follows.
  void SideTyped(ui::NumericEdit& typed, ui::NumericEdit& other, bool typedWidth);
  RequestedProportion proportion_;
  bool following_ = false;
};

}  // namespace framix

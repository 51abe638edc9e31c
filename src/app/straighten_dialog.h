#pragma once

#include <functional>
#include <optional>

#include "i18n/interface_texts.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/label.h"

namespace framix {

// The angle a photo is straightened by, typed in degrees (-45 to 45, in tenths; clockwise
// positive). Every number typed is shown on the photo at once; Enter keeps it, Escape
// leaves.
class TfmStraighten : public ui::Form {
 public:
  TfmStraighten(ui::Application& app, const i18n::InterfaceTexts& texts);
  ~TfmStraighten() override;

  ui::Label lExplain;
  ui::NumericEdit neAngle;
  ui::Button btnOk;
  ui::Button btnCancel;

  // Shows the angle and waits for the user, handing preview each angle typed; the angle
  // they keep (with the box emptied, the last one shown), or nothing when they leave (the
  // caller then shows the one before again).
  std::optional<double> Ask(double degrees, std::function<void(double)> preview);

 private:
  std::function<void(double)> preview_;
  double shown_ = 0;  // the angle the photo is shown at, the last one typed
};

}  // namespace framix

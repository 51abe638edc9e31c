#pragma once

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/label.h"

namespace framix {

// The update dialog: shown modally, it ends with mrYes (6) or mrNo (7).
class TfmDialog : public ui::Form {
 public:
  explicit TfmDialog(ui::Application& app);
  ~TfmDialog() override;

  ui::Label lDialogText;
  ui::CheckBox CheckBox1;
  ui::Button btnYes;
  ui::Button btnNo;

  void FormCreate();
};

}  // namespace framix

#pragma once

#include <string>

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/form.h"
#include "ui/label.h"

namespace framix {

// The update dialog: shown modally, it ends with mrYes (6) or mrNo (7). Its creation puts
// on the texts of the interface language the main window loaded.
class TfmDialog : public ui::Form {
 public:
  explicit TfmDialog(ui::Application& app, std::string uiLanguage = "ru");
  ~TfmDialog() override;

  ui::Label lDialogText;
  ui::CheckBox CheckBox1;
  ui::Button btnYes;
  ui::Button btnNo;

  void FormCreate();

 private:
  std::string uiLanguage_;
};

}  // namespace framix

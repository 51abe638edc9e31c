#pragma once

#include "ui/button.h"
#include "ui/form.h"
#include "ui/panel.h"

namespace framix {

// The feedback window: a web page under a bar with a close button; shown modally.
class TForm2 : public ui::Form {
 public:
  explicit TForm2(ui::Application& app);
  ~TForm2() override;

  ui::Panel Panel1;
  ui::Button BitBtn1;
  ui::WebBrowser WebBrowser1;
};

}  // namespace framix

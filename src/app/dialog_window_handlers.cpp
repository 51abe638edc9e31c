/*
 * Puts the stored interface language's texts onto the dialog's label, caption, check box and both
 * buttons.
 */
#include "app/dialog_window.h"

#include "i18n/interface_texts.h"

namespace framix {

void TfmDialog::FormCreate() {
  const i18n::InterfaceTexts& t = i18n::TextsFor(uiLanguage_);
  lDialogText.SetText(t.lDialogText);
  SetCaption(t.DialogCaption);
  CheckBox1.SetText(t.CheckBox1);
  btnYes.SetText(t.btnYes);
  btnNo.SetText(t.btnNo);
}

}  // namespace framix

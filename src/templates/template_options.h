#pragma once

#include <optional>
#include <string>

#include "templates/template_item.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/edit.h"

namespace framix::templates {

// The option controls of the main window that a template stands for.
struct TemplateOptions {
  ui::NumericEdit& neWidth;
  ui::NumericEdit& neHeight;
  ui::CheckBox& chbSaveProporsion;
  ui::SpinEdit& seCompressionQuality;
  ui::Edit& eSufix;
  ui::Edit& Edit1;
  ui::CheckBox& chbWithoutScaling;
  ui::RadioButton& rbPixels;
  ui::RadioButton& rbInchs;
  ui::RadioButton& rbCentimetre;
  ui::NumericEdit& neDPI;
};

// Puts the template into the controls, the proportion lock before the sizes. A check box
// that changes runs its click handler, as a user's click would; one already in the
// template's state runs nothing. An unknown unit code leaves the radio buttons as they are.
void ApplyTemplate(const TMyItem& item, const TemplateOptions& c);

// A template made from the controls; the unit code is unitWhenNone when no unit button is
// checked. Nothing when the width, height or pixels-per-inch box holds no number, or the
// quality box no integer.
std::optional<TMyItem> ReadTemplate(const TemplateOptions& c, const std::string& unitWhenNone);

// Rebuilds the box: "Custom", then one entry per template, and selects the entry at index
// (code, not a user's pick: the box's OnChange does not run).
void FillTemplateBox(ui::ComboBox& box, const TTemplateList& list, int index);

}  // namespace framix::templates

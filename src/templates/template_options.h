#pragma once

#include <optional>
#include <string>
#include <vector>

#include "crop/output_size.h"
#include "templates/template_item.h"

namespace framix::templates {

// What the option boxes of the main window hold that a template stands for: as the window
// read them, or as it is to show them.
struct TemplateOptions {
  std::optional<double> Width, Height, Dpi;  // nothing: the box holds no number
  std::optional<int> Quality;                // nothing: the box holds no integer
  bool KeepProportions = true;
  bool WithoutScaling = false;
  // The checked unit button. Nothing: none is checked, or, to be shown, the buttons stay as
  // they are (a template of a unit code this version does not know).
  std::optional<SizeUnit> Unit;
  std::string Suffix, Name;
};

// The options a template puts in the boxes. Without scaling, the pixels button is checked.
TemplateOptions OptionsOf(const TMyItem& item);

// A template made from the options; the unit code is unitWhenNone when no unit button is
// checked. Nothing when the width, height or pixels-per-inch box holds no number, or the
// quality box no integer.
std::optional<TMyItem> TemplateOf(const TemplateOptions& options, const std::string& unitWhenNone);

// The entries of the templates box: "Custom", then one per template.
std::vector<std::string> TemplateBoxEntries(const TTemplateList& list);

}  // namespace framix::templates

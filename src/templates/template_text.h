#pragma once

#include <string>

#include "templates/template_item.h"

namespace framix::templates {

// The template's entry in the box: "Name (WidthxHeightunit)", the numbers as the settings
// file writes them; the unit code is left out for "au", whose size is only a proportion.
std::string TemplateEntryText(const TMyItem& item);

}  // namespace framix::templates

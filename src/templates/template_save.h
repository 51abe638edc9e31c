#pragma once

#include "output/save_plan.h"
#include "templates/template_item.h"

namespace framix::templates {

// The save options a template gives, as the option boxes hold them once it is applied: its
// size, unit and DPI, its quality and suffix; "au" cuts without scaling, the size then a
// proportion. The folder is left empty (beside the photo).
output::SaveOptions SaveOptionsOf(const TMyItem& item);

}  // namespace framix::templates

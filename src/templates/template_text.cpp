/*
 * Builds a templates-box entry; for example, "Print" of 10 by 15 in "cm" gives "Print (10x15cm)",
 * and an "au" ratio of 4 by 5 gives "Name (4x5)".
 */
#include "templates/template_text.h"

#include "format/number_format.h"
#include "templates/unit_code.h"

namespace framix::templates {

std::string TemplateEntryText(const TMyItem& item) {
  return item.Name + " (" + format::FormatGeneral(item.Width) + "x" +
         format::FormatGeneral(item.Height) +
         (item.UnitCode == kWithoutScalingCode ? "" : item.UnitCode) + ")";
}

}  // namespace framix::templates

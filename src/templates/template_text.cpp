#include "templates/template_text.h"

#include "format/number_format.h"

namespace framix::templates {

std::string TemplateEntryText(const TMyItem& item) {
  return item.Name + " (" + format::FormatGeneral(item.Width) + "x" +
         format::FormatGeneral(item.Height) + (item.UnitCode == "au" ? "" : item.UnitCode) + ")";
}

}  // namespace framix::templates

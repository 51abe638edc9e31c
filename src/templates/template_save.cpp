#include "templates/template_save.h"

namespace framix::templates {

output::SaveOptions SaveOptionsOf(const TMyItem& item) {
  output::SaveOptions o;
  o.size.Width = item.Width;
  o.size.Height = item.Height;
  o.size.Dpi = item.Dpi;
  o.size.KeepProportions = item.KeepProportions;
  o.size.WithoutScaling = item.UnitCode == "au";
  o.size.Unit = item.UnitCode == "inch" ? SizeUnit::Inches
                : item.UnitCode == "cm" ? SizeUnit::Centimetres
                                        : SizeUnit::Pixels;
  o.quality = item.Quality;
  o.suffix = item.Suffix;
  return o;
}

}  // namespace framix::templates

/*
 * Turns a template into save options. "au" sets WithoutScaling, and because UnitOfCode knows no
 * unit for "au" or for an unknown code, both fall back to pixels.
 */
#include "templates/template_save.h"

#include "templates/unit_code.h"

namespace framix::templates {

output::SaveOptions SaveOptionsOf(const TMyItem& item) {
  output::SaveOptions o;
  o.size.Width = item.Width;
  o.size.Height = item.Height;
  o.size.Dpi = item.Dpi;
  o.size.KeepProportions = item.KeepProportions;
  o.size.WithoutScaling = item.UnitCode == kWithoutScalingCode;
  o.size.Unit = UnitOfCode(item.UnitCode).value_or(SizeUnit::Pixels);
  o.quality = item.Quality;
  o.suffix = item.Suffix;
  return o;
}

}  // namespace framix::templates

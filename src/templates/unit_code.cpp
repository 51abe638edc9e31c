/*
 * Maps size units to their codes and back. UnitOfCode compares the code with UnitCode of each of
 * the three units, so the two directions cannot drift apart.
 */
#include "templates/unit_code.h"

namespace framix::templates {

std::optional<SizeUnit> UnitOfCode(std::string_view code) {
  for (const SizeUnit unit : {SizeUnit::Pixels, SizeUnit::Inches, SizeUnit::Centimetres})
    if (code == UnitCode(unit)) return unit;
  return std::nullopt;
}

const char* UnitCode(SizeUnit unit) {
  switch (unit) {
    case SizeUnit::Inches:
      return "inch";
    case SizeUnit::Centimetres:
      return "cm";
    case SizeUnit::Pixels:
      break;
  }
  // Pixels, and any value outside the named cases, give "px".
  return "px";
}

}  // namespace framix::templates

#pragma once

#include <optional>
#include <string_view>

#include "crop/output_size.h"

namespace framix::templates {

// The unit codes of template lines and of the settings' last unit: "px", "inch" and "cm", and
// "au" for a crop without scaling, whose size is then a proportion in no unit.
inline constexpr std::string_view kWithoutScalingCode = "au";

// The unit a code names; nothing for "au" and for a code this version does not know.
std::optional<SizeUnit> UnitOfCode(std::string_view code);

// The code of a unit.
const char* UnitCode(SizeUnit unit);

}  // namespace framix::templates

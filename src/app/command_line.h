#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framix {

// Splits a process command line by the rule that the registered "Open with Framix" verb,
// the update's hand-off and the shortcuts users made rely on, which is not the C
// runtime's: characters 1..32 separate items, a double quote toggles quoted mode and is
// dropped, a backslash is an ordinary character, and an item that begins with two double
// quotes skips them. The first item is the program itself; the returned arguments start
// after it and stop at the first empty item.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace framix

#pragma once

#include <string>

namespace framix::testing {

// The test binaries link their own MakerHost(), so the windows under test talk to a
// loopback server the test starts instead of the maker's real host. Port 9 on loopback
// refuses: without a server nothing leaves the machine.
std::string& TestMakerHost();

}  // namespace framix::testing

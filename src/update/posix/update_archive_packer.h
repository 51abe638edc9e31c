#pragma once

#include <string>
#include <string_view>

namespace framix::update {

// The update archive of a release, for the maker's tool: one member, "Framix/Framix.exe"
// (update/hand_off.h), holding `program` deflated (or stored, where that is smaller), with
// no attributes and a fixed time, so that the same program always packs into the same bytes. Throws
// std::runtime_error when zlib fails or the program is beyond what a ZIP member without extensions
// holds.
std::string PackUpdateArchive(std::string_view program);

}  // namespace framix::update

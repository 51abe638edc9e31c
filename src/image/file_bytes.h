#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace framix::image {

enum class ReadFileResult : uint8_t { Ok, CannotOpen, TooLarge };

// Files above this are refused rather than read into memory: no photo this program can
// decode comes near it, and a huge file of anything else must not exhaust memory.
inline constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;

// Reads the whole file named by a UTF-8 path into bytes (replacing their contents).
ReadFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint64_t maxBytes = kMaxFileBytes);

}  // namespace framix::image

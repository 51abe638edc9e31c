#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framix {

// A member name as UTF-8: the raw bytes when flag bit 11 marks them as UTF-8, else the
// name of an Info-ZIP Unicode Path extra field whose CRC matches the raw name, else the
// raw bytes read as code page 866, the OEM code page Russian Windows archivers write.
// Bytes are not guessed to be UTF-8: ordinary Russian words in 866 ("сок" is E1 AE AA)
// are valid UTF-8 too. A flagged name that is not valid UTF-8 is read as 866 as well, so
// every decoded name is valid UTF-8.
std::string DecodeMemberName(std::string_view raw, uint16_t flags, std::string_view extraField);

// The UTF-8 name of an Info-ZIP Unicode Path field (0x7075, version 1) in `extraField`,
// when its CRC-32 matches `raw`.
std::optional<std::string> UnicodePathField(std::string_view extraField, std::string_view raw);

// Every "//" and "/" becomes "\", and a drive part up to and including ":\" is dropped.
std::string NormaliseMemberName(std::string_view name);

}  // namespace framix

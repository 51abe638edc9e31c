#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace framix::ziptest {

// One member of an archive assembled byte by byte; the optional fields override what
// would be written, to make damaged or hostile archives.
struct Member {
  std::string name{};
  std::string data{};  // the uncompressed content
  uint16_t method = 0;
  uint16_t flags = 0;
  uint32_t externalAttributes = 0x20;
  std::string localExtra{};
  std::string centralExtra{};
  std::optional<std::string> rawData{};  // the member's data as it goes into the archive
  std::optional<uint32_t> crc{};
  std::optional<uint32_t> compressedSize{};
  std::optional<uint32_t> uncompressedSize{};
  std::optional<uint32_t> localHeaderOffset{};  // in the directory
  bool zeroLocalSizes = false;                  // as with a data descriptor (bit 3)
};

struct Layout {
  bool directory = true;  // false: local headers only, no directory, no end record
  std::string comment{};
  std::optional<uint16_t> entryCount{};
  std::optional<uint32_t> directoryOffset{};
};

std::string RawDeflate(const std::string& data, int level = 6);
// An Info-ZIP Unicode Path extra field giving `utf8` as the name of a member whose raw
// name is `raw`.
std::string UnicodePathExtra(const std::string& raw, const std::string& utf8);
std::string Archive(const std::vector<Member>& members, const Layout& layout = {});
std::string Bytes(size_t size, uint32_t seed);  // pseudo-random
std::string Filler(size_t size);                // holds no 'P'

}  // namespace framix::ziptest

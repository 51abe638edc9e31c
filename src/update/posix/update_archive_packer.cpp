#include "update/posix/update_archive_packer.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

#include "update/hand_off.h"

namespace framix::update {
namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint16_t kVersion = 20;  // deflate, made on and for MS-DOS attributes (none set)
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kDosTime = 0;     // 00:00:00
constexpr uint16_t kDosDate = 0x21;  // 1980-01-01, the first day a ZIP date can name

void Put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

// Raw deflate data, as a ZIP member holds it.
std::string Deflate(std::string_view data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("zlib cannot deflate");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib cannot deflate the program");
  return out;
}

}  // namespace

std::string PackUpdateArchive(std::string_view program) {
  // Far below 4 GiB, so no ZIP64 fields; uInt takes it whole.
  if (program.size() > (uint64_t{1} << 30)) throw std::runtime_error("the program is too large");
  const std::string name = std::string(kProgramFolderName) + "/" + std::string(kProgramFileName);
  // Stored where deflating does not pay.
  std::string data = Deflate(program);
  const bool stored = data.size() >= program.size();
  if (stored) data = program;
  const auto crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(program.data()), static_cast<uInt>(program.size())));

  // The fields the local header and the central directory share, from "version needed" on.
  std::string common;
  Put16(common, kVersion);
  Put16(common, 0);  // no flags
  Put16(common, stored ? kStored : kDeflated);
  Put16(common, kDosTime);
  Put16(common, kDosDate);
  Put32(common, crc);
  Put32(common, static_cast<uint32_t>(data.size()));
  Put32(common, static_cast<uint32_t>(program.size()));
  Put16(common, static_cast<uint16_t>(name.size()));
  Put16(common, 0);  // no extra field

  std::string archive;
  Put32(archive, kLocalHeader);
  archive += common + name + data;

  const auto directoryAt = static_cast<uint32_t>(archive.size());
  std::string directory;
  Put32(directory, kCentralHeader);
  Put16(directory, kVersion);  // made by
  directory += common;
  Put16(directory, 0);  // no comment
  Put16(directory, 0);  // disk 0
  Put16(directory, 0);  // no internal attributes
  Put32(directory, 0);  // no external attributes
  Put32(directory, 0);  // the local header is the first thing in the archive
  directory += name;
  archive += directory;

  Put32(archive, kEndOfDirectory);
  Put16(archive, 0);  // this disk
  Put16(archive, 0);  // the directory's disk
  Put16(archive, 1);  // members on this disk
  Put16(archive, 1);  // members in all
  Put32(archive, static_cast<uint32_t>(directory.size()));
  Put32(archive, directoryAt);
  Put16(archive, 0);  // no comment
  return archive;
}

}  // namespace framix::update

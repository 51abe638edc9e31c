/*
 * Builds ZIP archives byte by byte for the tests. Each Member becomes a local header followed by
 * its name, local extra and data. Its central record is collected separately and appended after
 * all the data, followed by an end record, unless the Layout asks for local headers only. Optional
 * Member and Layout fields replace the computed values to make damaged archives, while Bytes and
 * Filler give repeatable content.
 */
#include "zip/zip_test_support.h"

#include <zlib.h>

#include <random>
#include <stdexcept>

namespace framix::ziptest {
namespace {

// Little-endian, as every ZIP field is stored.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

uint32_t Crc(const std::string& data) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

}  // namespace

std::string RawDeflate(const std::string& data, int level) {
  z_stream z{};
  // Negative window bits make zlib write raw deflate data with no zlib header or trailer, the form
  // ZIP members hold.
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // deflateBound leaves room for one Z_FINISH call to finish the stream; the string is then cut to
  // the bytes actually written.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::string UnicodePathExtra(const std::string& raw, const std::string& utf8) {
  std::string field;
  Put16(field, 0x7075);
  // The length counts the version byte and the 4-byte CRC of the raw name, then the UTF-8 name.
  Put16(field, static_cast<uint32_t>(5 + utf8.size()));
  field += '\x01';
  Put32(field, Crc(raw));
  return field + utf8;
}

std::string Archive(const std::vector<Member>& members, const Layout& layout) {
  std::string out;
  std::string directory;
  for (const Member& m : members) {
    // rawData takes the place of the compressed data, but the CRC and uncompressed size still come
    // from data, so rawData alone can make the stored bytes disagree with them.
    const std::string raw = m.rawData ? *m.rawData : (m.method == 8 ? RawDeflate(m.data) : m.data);
    const uint32_t crc = m.crc.value_or(Crc(m.data));
    const uint32_t compressed = m.compressedSize.value_or(static_cast<uint32_t>(raw.size()));
    const uint32_t uncompressed = m.uncompressedSize.value_or(static_cast<uint32_t>(m.data.size()));
    // Where this member's local header starts; the central record points here unless
    // localHeaderOffset is set.
    const auto offset = static_cast<uint32_t>(out.size());

    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, m.flags);
    Put16(out, m.method);
    Put16(out, 0x6000);  // 12:00:00
    Put16(out, 0x5821);  // 2024-01-01
    Put32(out, m.zeroLocalSizes ? 0 : crc);
    Put32(out, m.zeroLocalSizes ? 0 : compressed);
    Put32(out, m.zeroLocalSizes ? 0 : uncompressed);
    Put16(out, static_cast<uint32_t>(m.name.size()));
    Put16(out, static_cast<uint32_t>(m.localExtra.size()));
    out += m.name;
    out += m.localExtra;
    out += raw;

    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    Put16(directory, 20);
    Put16(directory, m.flags);
    Put16(directory, m.method);
    Put16(directory, 0x6000);
    Put16(directory, 0x5821);
    Put32(directory, crc);
    Put32(directory, compressed);
    Put32(directory, uncompressed);
    Put16(directory, static_cast<uint32_t>(m.name.size()));
    Put16(directory, static_cast<uint32_t>(m.centralExtra.size()));
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, m.externalAttributes);
    Put32(directory, m.localHeaderOffset.value_or(offset));
    directory += m.name;
    directory += m.centralExtra;
  }
  if (!layout.directory) return out;
  const auto directoryOffset = static_cast<uint32_t>(out.size());
  out += directory;
  // An entryCount override goes into both count fields, while the directory size stays that of the
  // real directory.
  const uint16_t count = layout.entryCount.value_or(static_cast<uint16_t>(members.size()));
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, count);
  Put16(out, count);
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, layout.directoryOffset.value_or(directoryOffset));
  Put16(out, static_cast<uint32_t>(layout.comment.size()));
  out += layout.comment;
  return out;
}

std::string Bytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string out(size, '\0');
  // The fixed seed gives the same bytes on every run, so tests can rebuild their expected output.
  for (char& c : out) c = static_cast<char>(random() & 0xFF);
  return out;
}

std::string Filler(size_t size) {
  std::string out(size, '\0');
  // Cycles through 'a' to 'm', so no byte can begin a "PK" signature.
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + i % 13);
  return out;
}

}  // namespace framix::ziptest

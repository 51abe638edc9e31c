/*
 * Parses a block of Photoshop image resources and rebuilds a smaller one from it. ReadResources
 * splits the block into resources, and WithoutPreview splits an IPTC record into datasets. Either
 * one rejects the whole input when a length runs past the end or nonzero bytes trail the last
 * entry. IptcRecord copies out the first IPTC resource. PhotoshopResourcesForCrop writes that
 * record back, without its object preview, through PutResource, along with its digest.
 * PhotoshopSegments then splits the bytes into chunks, each headed by the Photoshop name.
 */
#include "image/photoshop_resources.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "image/md5.h"

namespace framix::image {

namespace {

constexpr std::array<uint8_t, kPhotoshopNameSize> kPhotoshopName{'P', 'h', 'o', 't', 'o', 's', 'h',
                                                                 'o', 'p', ' ', '3', '.', '0', 0};
constexpr uint16_t kIptcId = 0x0404, kIptcDigestId = 0x0425;
constexpr size_t kSignatureSize = 4, kIdSize = 2, kSizeSize = 4;
// A block beginning with any other signature ends the list, and what follows it must be zero
// padding.
constexpr std::array<const char*, 5> kSignatures{"8BIM", "MeSa", "PHUT", "AgHg", "DCSR"};

// IPTC-IIM: each dataset is 0x1C, its record and number, and a 16-bit size (with the top
// bit set, the count of the size bytes that follow instead).
namespace iim {
constexpr uint8_t kTag = 0x1C;
constexpr uint8_t kApplicationRecord = 2, kFirstPreviewDataset = 200, kLastPreviewDataset = 202;
constexpr size_t kHeaderSize = 5;
}  // namespace iim

// Reads `bytes` bytes big-endian: 0x01 0x02 gives 0x0102. More than 4 would shift bits out, and
// callers check that the bytes lie inside b.
uint32_t Big(std::span<const uint8_t> b, size_t at, size_t bytes) {
  uint32_t v = 0;
  for (size_t i = 0; i < bytes; ++i) v = v << 8 | b[at + i];
  return v;
}

struct Resource {
  uint16_t id = 0;
  std::span<const uint8_t> name;  // the length byte, the name and its padding
  std::span<const uint8_t> data;
};

// The resources, in order; none when they do not parse. Zeros after the last one are
// padding some writers leave.
std::optional<std::vector<Resource>> ReadResources(std::span<const uint8_t> b) {
  std::vector<Resource> out;
  size_t pos = 0;
  while (pos < b.size()) {
    // Fewer than 7 bytes cannot hold a signature, an id and the name's length byte, so they are
    // checked as padding below.
    if (b.size() - pos < kSignatureSize + kIdSize + 1) break;
    const bool known = std::any_of(kSignatures.begin(), kSignatures.end(), [&](const char* s) {
      return std::memcmp(b.data() + pos, s, kSignatureSize) == 0;
    });
    if (!known) break;
    Resource r;
    r.id = uint16_t(Big(b, pos + kSignatureSize, kIdSize));
    size_t p = pos + kSignatureSize + kIdSize;
    // The name's length byte plus its characters, rounded up to even: length 0 takes 2 bytes,
    // length 3 takes 4.
    size_t nameSize = 1 + size_t(b[p]);
    nameSize += nameSize % 2;
    if (b.size() - p < nameSize + kSizeSize) return std::nullopt;
    r.name = b.subspan(p, nameSize);
    p += nameSize;
    const size_t size = Big(b, p, kSizeSize);
    p += kSizeSize;
    if (size > b.size() - p) return std::nullopt;
    r.data = b.subspan(p, size);
    // Data is padded to an even size: 5 bytes advance pos by 6. A missing final pad byte leaves
    // pos past the end, which ends the loop.
    pos = p + size + size % 2;
    out.push_back(r);
  }
  // Any nonzero byte after the last resource fails the whole parse rather than being dropped.
  if (pos < b.size() &&
      std::any_of(b.begin() + ptrdiff_t(pos), b.end(), [](uint8_t c) { return c; }))
    return std::nullopt;
  return out;
}

// The record without its object preview; none when it does not parse. Zeros after the
// last dataset are padding and stay.
std::optional<std::vector<uint8_t>> WithoutPreview(std::span<const uint8_t> b) {
  std::vector<uint8_t> out;
  out.reserve(b.size());
  size_t pos = 0;
  while (pos < b.size() && b[pos] == iim::kTag) {
    if (b.size() - pos < iim::kHeaderSize) return std::nullopt;
    const uint8_t record = b[pos + 1], dataset = b[pos + 2];
    size_t header = iim::kHeaderSize;
    uint64_t size = Big(b, pos + 3, 2);
    // Extended size: 0x8004 means the next 4 bytes hold the size, making the header 9 bytes.
    if (size & 0x8000) {
      const size_t bytes = size & 0x7FFF;
      // Zero or more than 4 size bytes are rejected, since Big yields at most 32 bits.
      if (bytes == 0 || bytes > 4 || b.size() - pos - iim::kHeaderSize < bytes) return std::nullopt;
      size = Big(b, pos + iim::kHeaderSize, bytes);
      header += bytes;
    }
    if (size > b.size() - pos - header) return std::nullopt;
    const size_t end = pos + header + size_t(size);
    // Only datasets 2:200 to 2:202 are dropped; every other dataset is copied in its order.
    const bool preview = record == iim::kApplicationRecord &&
                         dataset >= iim::kFirstPreviewDataset &&
                         dataset <= iim::kLastPreviewDataset;
    if (!preview) out.insert(out.end(), b.begin() + ptrdiff_t(pos), b.begin() + ptrdiff_t(end));
    pos = end;
  }
  if (std::any_of(b.begin() + ptrdiff_t(pos), b.end(), [](uint8_t c) { return c; }))
    return std::nullopt;
  out.insert(out.end(), b.begin() + ptrdiff_t(pos), b.end());
  return out;
}

void PutResource(std::vector<uint8_t>& out, uint16_t id, std::span<const uint8_t> name,
                 std::span<const uint8_t> data) {
  // Always written with the 8BIM signature, whichever one the resource was read with.
  out.insert(out.end(), {'8', 'B', 'I', 'M', uint8_t(id >> 8), uint8_t(id)});
  out.insert(out.end(), name.begin(), name.end());
  const auto size = uint32_t(data.size());
  out.insert(out.end(),
             {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2) out.push_back(0);
}

}  // namespace

std::optional<std::vector<uint8_t>> IptcRecord(std::span<const uint8_t> resources) {
  const auto list = ReadResources(resources);
  if (!list) return std::nullopt;
  for (const Resource& r : *list)
    if (r.id == kIptcId) return std::vector<uint8_t>(r.data.begin(), r.data.end());
  return std::nullopt;
}

std::vector<uint8_t> PhotoshopResourcesForCrop(std::span<const uint8_t> resources) {
  const auto list = ReadResources(resources);
  if (!list) return {};
  const Resource* iptc = nullptr;
  const Resource* digest = nullptr;
  for (const Resource& r : *list) {
    // Only the first IPTC and the first digest resource are kept; every other resource is left out
    // of the result.
    if (r.id == kIptcId && !iptc) iptc = &r;
    if (r.id == kIptcDigestId && !digest) digest = &r;
  }
  if (!iptc) return {};
  const auto record = WithoutPreview(iptc->data);
  if (!record) return {};
  std::vector<uint8_t> out;
  PutResource(out, kIptcId, iptc->name, *record);
  if (digest) {
    // An unchanged record keeps its stored digest. Otherwise the MD5 of the shortened record is
    // written, so the digest matches the record that goes out.
    const bool same =
        std::equal(record->begin(), record->end(), iptc->data.begin(), iptc->data.end());
    if (same) {
      PutResource(out, kIptcDigestId, digest->name, digest->data);
    } else {
      const auto md5 = Md5(*record);
      PutResource(out, kIptcDigestId, digest->name, md5);
    }
  }
  return out;
}

std::vector<std::vector<uint8_t>> PhotoshopSegments(std::span<const uint8_t> resources) {
  std::vector<std::vector<uint8_t>> segments;
  // With a chunk size N, 2N + 1 bytes make three segments, the last holding 1 byte; empty
  // resources make none.
  for (size_t offset = 0; offset < resources.size(); offset += kMaxPhotoshopChunk) {
    const size_t size = std::min(kMaxPhotoshopChunk, resources.size() - offset);
    std::vector<uint8_t>& s = segments.emplace_back(kPhotoshopName.begin(), kPhotoshopName.end());
    s.insert(s.end(), resources.begin() + ptrdiff_t(offset),
             resources.begin() + ptrdiff_t(offset + size));
  }
  return segments;
}

}  // namespace framix::image

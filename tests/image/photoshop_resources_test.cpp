/*
 * Builds Photoshop resource blocks and IPTC datasets byte by byte, then checks two functions.
 * PhotoshopResourcesForCrop must keep only the IPTC resource, without some of its datasets,
 * followed by a digest resource computed again over what is kept. PhotoshopSegments must cut a
 * resource block into pieces, each with its own header.
 */
#include "image/photoshop_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/md5.h"

namespace framix::image {
namespace {

// Built as text, which GCC 12 follows better than inserts into short vectors.
std::string Big(uint32_t v, int bytes) {
  std::string out;
  // Writes the low `bytes` bytes of v, most significant first: Big(0x0404, 2) gives 0x04 0x04, and
  // Big(5, 4) gives three zeros and then 5.
  for (int i = bytes - 1; i >= 0; --i) out.push_back(char(v >> (8 * i)));
  return out;
}

std::vector<uint8_t> Resource(uint16_t id, const std::vector<uint8_t>& data,
                              std::string name = "") {
  // A resource starts with the signature, a 2-byte id and a length-prefixed name, padded to an
  // even size; with an empty name that is 7 bytes, padded to 8.
  std::string r = "8BIM" + Big(id, 2) + char(name.size()) + name;
  if (r.size() % 2) r.push_back(0);
  r += Big(uint32_t(data.size()), 4) + std::string(data.begin(), data.end());
  if (r.size() % 2) r.push_back(0);
  return {r.begin(), r.end()};
}

std::vector<uint8_t> Dataset(uint8_t record, uint8_t number, const std::string& value) {
  const std::string d =
      "\x1C" + std::string(1, char(record)) + char(number) + Big(uint32_t(value.size()), 2) + value;
  return {d.begin(), d.end()};
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(PhotoshopResourcesForCrop, KeepsTheIptcRecordWithoutItsPreviewAndNoThumbnail) {
  const auto keywords = Join({Dataset(1, 90, "\x1B%G"), Dataset(2, 25, "harbour"),
                              Dataset(2, 25, "boats"), Dataset(2, 116, "(c) Ann")});
  const std::string jpeg = "\xFF\xD8\xFF\xE0 a preview \xFF\xD9";
  // Datasets 2:200 and 2:202 go into the input but must be gone from the output, and the input's
  // digest is taken with them still in.
  const auto withPreview =
      Join({keywords, Dataset(2, 200, std::string("\x00\x01", 2)), Dataset(2, 202, jpeg)});
  const auto digest = Md5(withPreview);
  const auto resources =
      Join({Resource(0x03ED, std::vector<uint8_t>(16, 1)),
            Resource(0x040C, {0xFF, 0xD8, 0xFF, 0xDB, 0xFF, 0xD9}), Resource(0x0404, withPreview),
            Resource(0x0425, {digest.begin(), digest.end()}),
            Resource(0x0409, {0xFF, 0xD8, 0xFF}, "thumb")});
  const auto out = PhotoshopResourcesForCrop(resources);
  // The expected digest covers the record without those datasets, so the function must compute the
  // digest resource again rather than copy it.
  const auto newDigest = Md5(keywords);
  EXPECT_EQ(out, Join({Resource(0x0404, keywords),
                       Resource(0x0425, {newDigest.begin(), newDigest.end()})}));
  EXPECT_EQ(PhotoshopResourcesForCrop(out), out)
      << "a record with nothing to drop keeps its digest";
  EXPECT_EQ(IptcRecord(out), keywords);

  // Trailing zeros (Photoshop pads the block) are no damage; anything else is.
  auto padded = resources;
  padded.insert(padded.end(), 3, 0);
  EXPECT_EQ(PhotoshopResourcesForCrop(padded), out);
  // These are refused in turn: a stray byte after the last resource, a block cut 3 bytes short, a
  // dataset whose length runs past its resource, and a stray byte after the last dataset.
  for (const auto& bad :
       {Join({resources, {'x'}}), std::vector<uint8_t>(resources.begin(), resources.end() - 3),
        Resource(0x0404, Join({keywords, {0x1C, 2, 25, 0xFF, 0xFF}})),
        Resource(0x0404, Join({keywords, {'x'}}))})
    EXPECT_TRUE(PhotoshopResourcesForCrop(bad).empty()) << bad.size() << " bytes";
  EXPECT_TRUE(PhotoshopResourcesForCrop(Resource(0x040C, {1, 2})).empty()) << "no IPTC record";
}

TEST(PhotoshopSegments, CutsTheResourcesIntoSegments) {
  // 70000 bytes make two segments: the first is full at 65533 bytes, 14 of them header, so it
  // holds 65519 resource bytes, and the second holds the other 4481 after its own header.
  const std::vector<uint8_t> resources(70000, 7);
  const auto segments = PhotoshopSegments(resources);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].size(), 65533u);
  EXPECT_EQ(std::string(segments[1].begin(), segments[1].begin() + 14),
            std::string("Photoshop 3.0\0", 14));
  EXPECT_EQ(segments[0].size() + segments[1].size() - 28, resources.size());
  EXPECT_TRUE(PhotoshopSegments({}).empty());
}

}  // namespace
}  // namespace framix::image

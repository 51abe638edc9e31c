/*
 * Tests the XMP edits a crop needs. EditXmpForCrop rewrites a packet made of kHead, a Description
 * and kTail; it must change only the expected parts, and give nothing for markup that does not
 * parse. ExtendedXmpSegments, ExtendedXmpGuid and AssembleExtendedXmp cut a long packet into
 * chunks with headers and put it back together. FitXmpPacket shrinks a packet by giving up padding
 * blanks. The Md5 cases check the digest that ExtendedXmpGuid returns as uppercase hex.
 */
#include "image/xmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/md5.h"

namespace framix::image {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}
std::string Text(const std::vector<uint8_t>& b) {
  return {b.begin(), b.end()};
}

const std::string kHead =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
// The blanks before the trailer are the packet's padding, which FitXmpPacket draws on.
const std::string kTail = " </rdf:RDF>\n</x:xmpmeta>\n          \n<?xpacket end=\"w\"?>";

// Wraps the attributes and body in one rdf:Description that declares every prefix the cases use,
// so an input and its expected output differ only in what the crop changes.
std::string Description(const std::string& attributes, const std::string& body) {
  return "  <rdf:Description rdf:about=\"\"\n"
         "    xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"\n"
         "    xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"\n"
         "    xmlns:aux=\"http://ns.adobe.com/exif/1.0/aux/\"\n"
         "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
         "    xmlns:xmpGImg=\"http://ns.adobe.com/xap/1.0/g/img/\"\n"
         "    xmlns:GImage=\"http://ns.google.com/photos/1.0/image/\"\n"
         "    xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\"\n"
         "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"" +
         attributes + ">\n" + body + "  </rdf:Description>\n";
}

TEST(EditXmpForCrop, ChangesOnlyWhatTheCropMakesWrongOrGivesAway) {
  const std::string title =
      "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour &amp; "
      "boats</rdf:li></rdf:Alt></dc:title>\n";
  const std::string thumbnails =
      "   <xmp:Thumbnails>\n    <rdf:Alt>\n     <rdf:li rdf:parseType=\"Resource\">\n"
      "      <xmpGImg:width>160</xmpGImg:width>\n      "
      "<xmpGImg:image>/9j/4AAQSkZJRgABAQ</xmpGImg:image>\n"
      "     </rdf:li>\n    </rdf:Alt>\n   </xmp:Thumbnails>\n";
  struct Case {
    const char* name;
    std::string in, out;
    // The cases show what the five fields do. The first two are the width and height written over
    // the pixel sizes. The third is an optional resolution, the fourth is whether place and serial
    // numbers are removed, and the fifth is an optional new name for the extended packet, where an
    // empty string removes the property.
    XmpForCrop crop;
  };
  // Orientation becomes 1 in both the attribute and the element form. The resolution is replaced
  // only when one is given. Thumbnails and GImage data go even when the fourth field is false,
  // while GImage:Mime stays.
  const Case cases[] = {
      {"attributes",
       Description(
           "\n    tiff:Orientation=\"6\" exif:PixelXDimension=\"4000\" tiff:XResolution=\"72/1\"",
           title),
       Description(
           "\n    tiff:Orientation=\"1\" exif:PixelXDimension=\"640\" tiff:XResolution=\"300/1\"",
           title),
       {640, 480, 300, false, {}}},
      {"elements, no resolution chosen",
       Description("",
                   "   <tiff:Orientation>8</tiff:Orientation>\n   "
                   "<tiff:ImageLength>3000</tiff:ImageLength>\n"
                   "   <tiff:XResolution>72/1</tiff:XResolution>\n" +
                       title),
       Description("",
                   "   <tiff:Orientation>1</tiff:Orientation>\n   "
                   "<tiff:ImageLength>480</tiff:ImageLength>\n"
                   "   <tiff:XResolution>72/1</tiff:XResolution>\n" +
                       title),
       {640, 480, {}, false, {}}},
      {"thumbnails and pictures go with their properties",
       Description(" GImage:Data=\"\n/9j/4AAQ\" GImage:Mime=\"image/jpeg\"",
                   thumbnails + title + "   <GImage:Depth>iVBORw0KGgoAAAANSUhEUg</GImage:Depth>\n"),
       Description(" GImage:Mime=\"image/jpeg\"", title),
       {640, 480, {}, false, {}}},
      {"place and serial numbers",
       Description(" exif:GPSLatitude=\"48,51.0N\" aux:SerialNumber=\"123\"",
                   "   <exif:GPSLongitude>2,21.0E</exif:GPSLongitude>\n   "
                   "<aux:LensSerialNumber>9</aux:LensSerialNumber>\n" +
                       title),
       Description("", title),
       {640, 480, {}, true, {}}},
      {"place and serial numbers kept",
       Description(" exif:GPSLatitude=\"48,51.0N\" aux:SerialNumber=\"123\"", title),
       Description(" exif:GPSLatitude=\"48,51.0N\" aux:SerialNumber=\"123\"", title),
       {640, 480, {}, false, {}}},
      {"the extended packet's new name, and none",
       Description(" xmpNote:HasExtendedXMP=\"0123456789ABCDEF0123456789ABCDEF\"", title),
       Description(" xmpNote:HasExtendedXMP=\"FEDCBA9876543210FEDCBA9876543210\"", title),
       {640, 480, {}, false, "FEDCBA9876543210FEDCBA9876543210"}},
      {"an extended packet not carried",
       Description(" xmpNote:HasExtendedXMP=\"0123456789ABCDEF0123456789ABCDEF\"", title),
       Description("", title),
       {640, 480, {}, false, ""}},
  };
  for (const Case& c : cases) {
    const auto out = EditXmpForCrop(Bytes(kHead + c.in + kTail), c.crop);
    ASSERT_TRUE(out) << c.name;
    EXPECT_EQ(Text(*out), kHead + c.out + kTail) << c.name;
  }
}

TEST(EditXmpForCrop, APacketThatDoesNotParseIsRefused) {
  const std::string body = Description(" tiff:Orientation=\"6\"", "");
  const std::string cases[] = {
      kHead + body,                                 // never closed
      kHead + body + "</rdf:Description>" + kTail,  // closed twice
      kHead + "<a b=\"1>" + kTail,                  // a value without its end
      kHead + "<a b=1></a>" + kTail,                // a value without quotes
      kHead + "<a><b></a></b>" + kTail,             // crossed
      kHead + "<!-- never ends" + kTail,
      "<",
  };
  // Each malformed packet gives an empty result; the well-formed packet checked after them shows
  // that the refusals come from the markup, not from the crop.
  for (const std::string& c : cases)
    EXPECT_FALSE(EditXmpForCrop(Bytes(c), {1, 1, {}, false, {}})) << c;
  EXPECT_TRUE(EditXmpForCrop(Bytes(kHead + body + kTail), {1, 1, {}, false, {}}));
}

TEST(ExtendedXmp, ChunksAssembleOnlyWhenTheyCoverThePacketOnce) {
  std::vector<uint8_t> packet(150000);
  for (size_t i = 0; i < packet.size(); ++i) packet[i] = uint8_t('a' + i % 26);
  // 150000 bytes need three segments: each carries at most 65533 - 75 = 65458 packet bytes after
  // its header, so two segments hold only 130916.
  const auto segments = ExtendedXmpSegments(packet);
  ASSERT_EQ(segments.size(), 3u);
  const std::string guid = ExtendedXmpGuid(packet);
  std::vector<ExtendedXmpChunk> chunks;
  for (const auto& s : segments) {
    ASSERT_LE(s.size(), 65533u);
    // Each header holds the 32-character guid at offset 35, the full length at 67 and this chunk's
    // offset at 71, both big-endian, with the data from 75 on.
    ASSERT_EQ(std::string(s.begin() + 35, s.begin() + 67), guid);
    auto big = [&](size_t at) {
      return uint32_t(s[at]) << 24 | uint32_t(s[at + 1]) << 16 | uint32_t(s[at + 2]) << 8 |
             s[at + 3];
    };
    chunks.push_back({guid, big(67), big(71), {s.begin() + 75, s.end()}});
  }
  // Order does not matter, and a chunk with another guid in the same list is ignored when
  // assembling this one.
  std::swap(chunks[0], chunks[2]);  // any order
  chunks.push_back({"another", 3, 0, {'x', 'y', 'z'}});
  EXPECT_EQ(AssembleExtendedXmp(chunks, guid), packet);
  EXPECT_EQ(AssembleExtendedXmp(chunks, "another"), (std::vector<uint8_t>{'x', 'y', 'z'}));
  EXPECT_FALSE(AssembleExtendedXmp(chunks, "nobody"));

  auto gap = chunks;
  gap.erase(gap.begin() + 1);
  EXPECT_FALSE(AssembleExtendedXmp(gap, guid)) << "a chunk missing";
  auto twice = chunks;
  twice.push_back(chunks[0]);
  EXPECT_FALSE(AssembleExtendedXmp(twice, guid)) << "a chunk twice";
  auto longer = chunks;
  longer[1].fullLength += 1;
  EXPECT_FALSE(AssembleExtendedXmp(longer, guid)) << "lengths that disagree";
  // A claimed full length of 0xFFFFFFFF, with one byte of data, leaves a gap and is refused.
  auto claims = std::vector<ExtendedXmpChunk>{{"g", 0xFFFFFFFF, 0, {'a'}}};
  EXPECT_FALSE(AssembleExtendedXmp(claims, "g")) << "a length no chunk covers";
}

TEST(Md5, KnownDigests) {
  const struct {
    std::string in, hex;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {std::string(56, 'a'),
       "3B0C8AC703F828B04C6C197006D17218"},  // the length needs a block of its own
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  // 56 bytes leave no room for the padding byte and the 8-byte length in one 64-byte block, so a
  // second block holds them.
  for (const auto& c : cases)
    EXPECT_EQ(ExtendedXmpGuid(Bytes(c.in)), c.hex) << c.in.size() << " bytes";
}

TEST(FitXmpPacket, TakesBlanksFromThePaddingOnly) {
  const std::string packet = kHead + Description("", "") + kTail;
  // Fitting a packet to its own size returns it unchanged.
  EXPECT_EQ(Text(*FitXmpPacket(Bytes(packet), packet.size())), packet);
  const auto fitted = FitXmpPacket(Bytes(packet), packet.size() - 5);
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->size(), packet.size() - 5);
  // Shrinking by five leaves six spaces before the trailer, while twenty asks for more blanks than
  // the padding has.
  EXPECT_NE(Text(*fitted).find("</x:xmpmeta>\n      <?xpacket end"), std::string::npos);
  EXPECT_FALSE(FitXmpPacket(Bytes(packet), packet.size() - 20));
}

}  // namespace
}  // namespace framix::image

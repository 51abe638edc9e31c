#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/exif.h"

namespace framix::image {

// A Huffman table of a file, for walking its coded data and for writing DC differences in
// its codes.
struct HuffmanTable {
  bool defined = false;
  // The codes of up to 9 bits, looked up by the next 9 bits: (length << 8 | symbol), or 0
  // for a longer code.
  std::array<uint16_t, 512> fast{};
  // The same codes as an AC table's, with what passing them takes: the code's and its
  // value's bits (the low 5 bits) and the coefficients they cover (above; 0 for the end of
  // the block); 0 for a code the slow path reads.
  std::array<uint16_t, 512> skip{};
  // Canonical decoding of the longer codes: the largest code of each length (-1: none) and
  // where that length's symbols start in symbols, less its first code.
  std::array<int32_t, 17> maxCode{};
  std::array<int32_t, 17> valueOffset{};
  std::array<uint8_t, 256> symbols{};
  // Each symbol's code and its length; length 0 where the table has no code for it.
  std::array<uint16_t, 256> code{};
  std::array<uint8_t, 256> codeLength{};
};

// What cutting a baseline photo's coded data needs to know of its headers. Only a file of
// one scan of all its components is described: 8-bit baseline or extended sequential
// Huffman coding, one (grey) or three components in YCbCr with the luma in one or two
// blocks each way and each chroma component in one (4:4:4, 4:2:2, 4:4:0, 4:2:0).
struct JpegScanLayout {
  struct Component {
    uint8_t id = 0;
    int h = 1, v = 1;  // sampling factors; blocks in an MCU: h x v (1 for a grey photo)
    int quantTable = 0, dcTable = 0, acTable = 0;
  };
  uint8_t frameMarker = 0;  // SOF0 or SOF1
  int width = 0, height = 0;
  int mcuWidth = 8, mcuHeight = 8;  // in pixels
  int mcusWide = 0, mcusHigh = 0;
  int restartInterval = 0;            // MCUs; 0: no restart markers
  std::vector<Component> components;  // in the scan's (and the frame's) order
  std::array<HuffmanTable, 4> dc, ac;
  // The quantisation and Huffman table segments before the scan (marker to end), in file
  // order; the SOS segment; the first byte of the coded data.
  std::vector<ByteRange> tableSegments;
  ByteRange scanHeader;
  size_t dataStart = 0;
  // The JFIF segment's version and density, as a copy of the photo states them.
  bool jfif = false;
  uint8_t jfifMajor = 1, jfifMinor = 1, densityUnit = 0;
  uint16_t xDensity = 1, yDensity = 1;
};

// The layout of a file as described above; none for any other file or any inconsistency
// in its headers.
std::optional<JpegScanLayout> ReadScanLayout(std::span<const uint8_t> file);

// Bit positions in a file: byte offset * 8 + the bit within it, from the most significant.
// They point at coded bytes, never at the zero after a stuffed 0xFF.
using BitPosition = uint64_t;

// Where each MCU of the top rows of a photo's coded data begins, and the DC predictors
// after it: enough to cut any frame of those rows out of the data without decoding a
// coefficient beyond each row's first MCU.
struct JpegScanIndex {
  JpegScanLayout layout;
  int rows = 0;                      // MCU rows indexed, from the top
  std::vector<BitPosition> start;    // rows x mcusWide
  std::vector<int16_t> dcAfter;      // rows x mcusWide x components: the last block's DC
  std::vector<BitPosition> lastEnd;  // each restart interval's end (of its MCUs indexed)

  size_t Mcus() const { return start.size(); }
  // Whether mcu begins a restart interval, where each predictor starts at 0.
  bool StartsInterval(size_t mcu) const {
    return mcu == 0 || (layout.restartInterval > 0 && mcu % size_t(layout.restartInterval) == 0);
  }
  // The first bit after mcu's data.
  BitPosition End(size_t mcu) const {
    return mcu + 1 < Mcus() && !StartsInterval(mcu + 1) ? start[mcu + 1] : lastEnd[Interval(mcu)];
  }
  size_t Interval(size_t mcu) const {
    return layout.restartInterval > 0 ? mcu / size_t(layout.restartInterval) : 0;
  }
};

// Walks the coded data of the layout's file from its start through MCU row rows - 1 (all
// rows by default), checking every code, restart marker and block against the layout; none
// at the first inconsistency (a code the tables lack, a block of more than 64
// coefficients, a marker out of place, data that ends early). A whole walk also asks for
// the end of the image right after the data.
std::optional<JpegScanIndex> IndexJpegScan(std::span<const uint8_t> file, JpegScanLayout layout,
                                           int rows = INT_MAX);

// The blocks of one MCU, read from its first bit: where each component's first block's DC
// code begins and ends, the DC differences those blocks code, and where the MCU ends; none
// when its data does not read. Blocks are walked as IndexJpegScan walks them.
struct McuDcCodes {
  struct FirstBlock {
    BitPosition dcStart = 0, dcEnd = 0;
    int difference = 0;
  };
  std::vector<FirstBlock> components;
  BitPosition end = 0;
};
std::optional<McuDcCodes> ReadMcuDcCodes(std::span<const uint8_t> file,
                                         const JpegScanLayout& layout, BitPosition at);

}  // namespace framix::image

#include "output/lossless_crop.h"

#include <turbojpeg.h>

#include <memory>
#include <vector>

#include "image/jpeg_decoder.h"
#include "output/scan_cut.h"
#include "platform/replacing_file.h"

namespace framix::output {

namespace {

constexpr int kBlock = 8;
constexpr uint8_t kMarkerStart = 0xFF, kApp0 = 0xE0, kApp14 = 0xEE;
constexpr uint8_t kBaseline = 0xC0, kExtended = 0xC1, kProgressive = 0xC2, kArithmetic = 0xC9,
                  kArithmeticProgressive = 0xCA;

// The transform that turns a photo stored this way upright.
TJXOP UprightTransform(image::Orientation o) {
  switch (o) {
    case image::Orientation::Mirrored:
      return TJXOP_HFLIP;
    case image::Orientation::Rotated180:
      return TJXOP_ROT180;
    case image::Orientation::Flipped:
      return TJXOP_VFLIP;
    case image::Orientation::Transposed:
      return TJXOP_TRANSPOSE;
    case image::Orientation::RotatedLeft:
      return TJXOP_ROT90;
    case image::Orientation::Transversed:
      return TJXOP_TRANSVERSE;
    case image::Orientation::RotatedRight:
      return TJXOP_ROT270;
    case image::Orientation::Normal:
      break;
  }
  return TJXOP_NONE;
}

struct TransformHandle {
  tjhandle handle = tjInitTransform();
  unsigned char* out = nullptr;
  ~TransformHandle() {
    if (out) tjFree(out);
    if (handle) tjDestroy(handle);
  }
};

// Writes the crop with the markers after its leading APP0 (JFIF) and APP14 (Adobe)
// segments, which the library wrote for its colour space.
void WriteWithMarkers(std::span<const uint8_t> jpeg,
                      const std::vector<image::JpegSegment>& segments,
                      platform::ReplacingFile& file) {
  size_t pos = 2;
  while (pos + 4 <= jpeg.size() && jpeg[pos] == kMarkerStart &&
         (jpeg[pos + 1] == kApp0 || jpeg[pos + 1] == kApp14))
    pos += 2 + (size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3]);
  pos = std::min(pos, jpeg.size());
  file.Write(jpeg.data(), pos);
  for (const image::JpegSegment& s : segments) {
    const size_t length = s.body.size() + 2;
    const uint8_t head[4] = {kMarkerStart, s.marker, uint8_t(length >> 8), uint8_t(length)};
    file.Write(head, sizeof head);
    file.Write(s.body.data(), s.body.size());
  }
  file.Write(jpeg.data() + pos, jpeg.size() - pos);
}

// The crop cut straight from the photo's coded data, without TurboJPEG, which would decode
// every block of the photo; none for a file that is not of one baseline scan or whose data
// does not read.
std::optional<std::vector<uint8_t>> CutFromScan(std::span<const uint8_t> file,
                                                const image::SourceRect& rect,
                                                const std::vector<image::JpegSegment>& segments,
                                                const image::JpegScanIndex* prepared) {
  if (prepared) return CutIndexedScan(file, *prepared, rect, segments);
  auto layout = image::ReadScanLayout(file);
  if (!layout) return std::nullopt;
  const int rows = (rect.y + rect.height + layout->mcuHeight - 1) / layout->mcuHeight;
  const auto index = image::IndexJpegScan(file, std::move(*layout), rows);
  if (!index) return std::nullopt;
  return CutIndexedScan(file, *index, rect, segments);
}

}  // namespace

std::optional<LosslessGrid> LosslessGridOf(const image::JpegMetadata& photo) {
  if (!photo.frame) return std::nullopt;
  const auto& f = *photo.frame;
  const uint8_t m = f.marker;
  if (m != kBaseline && m != kExtended && m != kProgressive && m != kArithmetic &&
      m != kArithmeticProgressive)
    return std::nullopt;
  if (f.width <= 0 || f.height <= 0 || f.components <= 0) return std::nullopt;
  // A single component is coded in blocks of its own, whatever its sampling factors say.
  const int mw = f.components == 1 ? kBlock : kBlock * f.maxHorizontal;
  const int mh = f.components == 1 ? kBlock : kBlock * f.maxVertical;
  const int w = f.width, h = f.height, rightPart = w % mw, bottomPart = h % mh;
  using O = image::Orientation;
  LosslessGrid g;
  switch (photo.orientation) {
    case O::Normal:
      g = {0, 0, w, h, mw, mh};
      break;
    case O::Mirrored:
      g = {rightPart, 0, w - rightPart, h, mw, mh};
      break;
    case O::Rotated180:
      g = {rightPart, bottomPart, w - rightPart, h - bottomPart, mw, mh};
      break;
    case O::Flipped:
      g = {0, bottomPart, w, h - bottomPart, mw, mh};
      break;
    case O::Transposed:
      g = {0, 0, h, w, mh, mw};
      break;
    case O::RotatedLeft:
      g = {bottomPart, 0, h - bottomPart, w, mh, mw};
      break;
    case O::Transversed:
      g = {bottomPart, rightPart, h - bottomPart, w - rightPart, mh, mw};
      break;
    case O::RotatedRight:
      g = {0, rightPart, h, w - rightPart, mh, mw};
      break;
  }
  // TurboJPEG asks a crop's corner to lie on the blocks of the file as stored, also where
  // turning exchanges the two steps: a turned photo's crop keeps to both.
  if (image::SwapsAxes(photo.orientation)) g.stepX = g.stepY = std::max(mw, mh);
  if (g.width <= 0 || g.height <= 0) return std::nullopt;
  return g;
}

std::optional<image::SourceRect> LosslessRect(const image::SourceRect& rect,
                                              const LosslessGrid& g) {
  const int x = rect.x - g.left, y = rect.y - g.top;
  if (x < 0 || y < 0 || x % g.stepX != 0 || y % g.stepY != 0 || x >= g.width || y >= g.height ||
      rect.width < 1 || rect.height < 1)
    return std::nullopt;
  return image::SourceRect{rect.x, rect.y, std::min(rect.width, g.width - x),
                           std::min(rect.height, g.height - y)};
}

void SaveLosslessCrop(std::span<const uint8_t> file, image::SourceRect rect, MetadataKept kept,
                      const std::string& path, const image::JpegScanIndex* index,
                      image::Orientation turn) {
  const image::JpegMetadata photo = image::ReadJpegMetadata(file);
  // The photo as shown: its own orientation, then the user's turn.
  image::JpegMetadata shown = photo;
  shown.orientation = image::Composed(photo.orientation, turn);
  const auto grid = LosslessGridOf(shown);
  if (!grid) throw LosslessCropError("This JPEG's coding cannot be cropped losslessly");
  const auto onGrid = LosslessRect(rect, *grid);
  if (!onGrid || onGrid->width != rect.width || onGrid->height != rect.height)
    throw LosslessCropError("The crop does not lie on the photo's block grid");
  // The transform holds every coefficient of the photo: no more than a photo this program
  // opens.
  if (uint64_t(photo.frame->width) * uint64_t(photo.frame->height) > image::kDefaultMaxPixels)
    throw LosslessCropError("The photo has too many pixels");

  CropMetadata metadata = MetadataOf(photo, kept);
  metadata.keepsColourSpace = true;
  const std::vector<image::JpegSegment> segments =
      image::MarkerSegments(MarkersForCrop(metadata, rect.width, rect.height));

  if (shown.orientation == image::Orientation::Normal) {
    if (const auto cut = CutFromScan(file, rect, segments, index)) {
      platform::ReplacingFile out(path);
      out.Write(cut->data(), cut->size());
      out.Commit();
      return;
    }
  }

  TransformHandle t;
  if (!t.handle) throw std::bad_alloc();
  tjtransform transform{};
  transform.r = {rect.x - grid->left, rect.y - grid->top, rect.width, rect.height};
  transform.op = UprightTransform(shown.orientation);
  transform.options = TJXOPT_CROP | TJXOPT_TRIM | TJXOPT_COPYNONE;
  const uint8_t m = photo.frame->marker;
  if (m == kProgressive || m == kArithmeticProgressive) transform.options |= TJXOPT_PROGRESSIVE;
  unsigned long size = 0;
  // A progressive file of endless scans is refused rather than read for ever.
  if (tjTransform(t.handle, file.data(), static_cast<unsigned long>(file.size()), 1, &t.out, &size,
                  &transform, TJFLAG_LIMITSCANS) != 0)
    throw LosslessCropError(tjGetErrorStr2(t.handle));

  platform::ReplacingFile out(path);
  WriteWithMarkers({t.out, size}, segments, out);
  out.Commit();
}

}  // namespace framix::output

/*
 * A zip archive read from memory: OpenMemory finds its directory, through the end record or,
 * failing that, by rebuilding entries from the local headers, and an archive found neither way is
 * closed again. ExtractToStream then writes one stored or deflated entry to a stream in pieces,
 * checking its bounds, its length and its CRC-32 on the way.
 */
#include "zip/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "zip/zip_error.h"
#include "zip/zip_inflater.h"

namespace framix {
namespace {

constexpr size_t kCopyPiece = 65536;

}  // namespace

void ZipArchive::OpenMemory(const uint8_t* data, size_t size) {
  Close();
  reader_ = ZipReader::FromMemory(data, size);
  ReadDirectory();
}

void ZipArchive::ReadDirectory() {
  if (const auto position = FindEndOfCentralDir(reader_)) {
    endRecordPosition_ = *position;
    // The comment follows the fixed-size end record.
    commentPosition_ = *position + kEndOfCentralDirSize;
    ReadEndRecord(reader_, *position, endRecord_);
    isZipFile_ = ReadCentralDirectory(reader_, endRecord_, entries_, damagedEntries_);
  } else if (RebuildFromLocalHeaders(reader_, entries_, endRecord_)) {
    isZipFile_ = true;
    // Entries rebuilt from local headers are always marked damaged.
    damagedEntries_ = true;
  }
  // Close empties the entries and clears both flags, so a buffer that is no zip leaves the archive
  // as if nothing were open.
  if (!isZipFile_) Close();
}

void ZipArchive::Close() {
  entries_.clear();
  reader_ = ZipReader();
  isZipFile_ = false;
  damagedEntries_ = false;
}

void ZipArchive::ExtractToStream(const ZipEntry& entry, const ZipOutputStream& output) {
  const TCentralDirectoryFile& record = entry.CentralDirectory;
  const uint16_t method = record.CompressionMethod;
  // Methods other than stored and deflated, and encrypted entries, throw before any byte is
  // written.
  if ((method != kMethodStored && method != kMethodDeflated) || entry.IsEncrypted()) {
    throw ZipError(zip_text::CannotProcessFile(entry.Name()));
  }
  uLong crc = crc32(0, nullptr, 0);
  // Each piece goes to the CRC and then to output, so a CRC mismatch throws after all the data has
  // already been written.
  const ZipInflater::Sink sink = [&](const uint8_t* data, size_t size) {
    crc = crc32_z(crc, data, size);
    output(data, size);
  };

  TLocalFile local;
  // Name and extra lengths come from the local header, which may differ from the central record's,
  // to find where the data starts.
  if (!ReadLocalHeader(reader_, record.LocalHeaderOffset, local, TLocalHeaderParts::kFixedOnly)) {
    // A missing local header is accepted only for an empty entry, whose CRC is then checked
    // against no data.
    if (record.UncompressedSize != 0) throw ZipError(zip_text::LocalHeaderMissing(entry.Name()));
  } else {
    // A header at 100 with an 8-byte name and no extra field puts the data at 108 plus
    // kLocalFileSize.
    const uint64_t data = uint64_t{record.LocalHeaderOffset} + kLocalFileSize +
                          local.FileNameLength + local.ExtraFieldLength;
    // The whole compressed range must lie within the reader before anything is read.
    if (!reader_.Contains(data, record.CompressedSize)) {
      throw ZipError(zip_text::kStreamReadError);
    }
    if (method == kMethodStored) {
      if (record.UncompressedSize > record.CompressedSize) {
        throw ZipError(zip_text::kStreamReadError);
      }
      // The buffer is at most kCopyPiece bytes; an empty entry gets an empty one and the loop does
      // not run.
      std::vector<uint8_t> piece(std::min<size_t>(kCopyPiece, record.UncompressedSize));
      for (uint64_t done = 0; done < record.UncompressedSize;) {
        const size_t n =
            static_cast<size_t>(std::min<uint64_t>(piece.size(), record.UncompressedSize - done));
        if (!reader_.Read(data + done, n, piece.data())) {
          throw ZipError(zip_text::kStreamReadError);
        }
        sink(piece.data(), n);
        done += n;
      }
    } else {
      ZipInflater inflater(record.Flags);
      const uint64_t produced =
          inflater.Inflate(reader_, data, record.CompressedSize, record.UncompressedSize, sink);
      // An inflate that ends short of the declared size is refused.
      if (produced < record.UncompressedSize) {
        throw ZipError(zip_text::DataTooShort(entry.Name()));
      }
    }
  }
  if (crc != record.Crc32) throw ZipError(zip_text::CrcMismatch(entry.Name()));
}

}  // namespace framix

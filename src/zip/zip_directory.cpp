/*
 * Decodes the three ZIP record kinds (local header, central directory record and end record) field
 * by field from explicit little-endian offsets. Every byte comes through ZipReader, so a range
 * outside the archive makes a function return false instead of reading past it.
 * FindEndOfCentralDir locates the end record, ReadEndRecord decodes it, and ReadCentralDirectory
 * follows its offset and count to the directory records and then to each member's local header.
 * RebuildFromLocalHeaders instead walks local headers from offset 0 and builds both the directory
 * records and an end record.
 */
#include "zip/zip_directory.h"

#include <algorithm>
#include <array>

namespace framix {
namespace {

// Field offsets inside the fixed parts of the three records.
namespace local {
// Each fixed part ends where its last field does: kExtraLength 28 plus 2 bytes gives the 30 of
// kLocalFileSize.
constexpr size_t kSignature = 0, kVersionNeeded = 4, kFlags = 6, kMethod = 8, kTime = 10,
                 kDate = 12, kCrc32 = 14, kCompressedSize = 18, kUncompressedSize = 22,
                 kNameLength = 26, kExtraLength = 28;
}
namespace central {
// kLocalHeaderOffset 42 plus 4 bytes gives kCentralDirectoryFileSize, 46; the name, extra field
// and comment follow in that order.
constexpr size_t kSignature = 0, kVersionMadeBy = 4, kVersionNeeded = 6, kFlags = 8, kMethod = 10,
                 kTime = 12, kDate = 14, kCrc32 = 16, kCompressedSize = 20, kUncompressedSize = 24,
                 kNameLength = 28, kExtraLength = 30, kCommentLength = 32, kDiskStart = 34,
                 kInternalAttributes = 36, kExternalAttributes = 38, kLocalHeaderOffset = 42;
}
namespace end {
constexpr size_t kSignature = 0, kDiskNumber = 4, kDirectoryDisk = 6, kEntriesOnDisk = 8,
                 kTotalEntries = 10, kDirectorySize = 12, kDirectoryOffset = 16,
                 kCommentLength = 20;
}

// Decodes the record at `offset` and its three strings. `next` is written only on success and
// points just past the comment, so the caller can pass one position variable as both arguments to
// step through the directory.
bool ReadCentralRecord(const ZipReader& reader, uint64_t offset, TCentralDirectoryFile& record,
                       uint64_t& next) {
  std::array<uint8_t, kCentralDirectoryFileSize> b;
  if (!reader.Read(offset, b.size(), b.data())) return false;
  record.Signature = Le32(&b[central::kSignature]);
  // Anything else here is not a directory, whatever the end record claims.
  if (record.Signature != kCentralDirectorySignature) return false;
  record.VersionMadeBy = Le16(&b[central::kVersionMadeBy]);
  record.VersionNeeded = Le16(&b[central::kVersionNeeded]);
  record.Flags = Le16(&b[central::kFlags]);
  record.CompressionMethod = Le16(&b[central::kMethod]);
  record.ModificationTime = Le16(&b[central::kTime]);
  record.ModificationDate = Le16(&b[central::kDate]);
  record.Crc32 = Le32(&b[central::kCrc32]);
  record.CompressedSize = Le32(&b[central::kCompressedSize]);
  record.UncompressedSize = Le32(&b[central::kUncompressedSize]);
  record.FileNameLength = Le16(&b[central::kNameLength]);
  record.ExtraFieldLength = Le16(&b[central::kExtraLength]);
  record.FileCommentLength = Le16(&b[central::kCommentLength]);
  record.DiskNumberStart = Le16(&b[central::kDiskStart]);
  record.InternalAttributes = Le16(&b[central::kInternalAttributes]);
  record.ExternalAttributes = Le32(&b[central::kExternalAttributes]);
  record.LocalHeaderOffset = Le32(&b[central::kLocalHeaderOffset]);
  uint64_t pos = offset + b.size();
  if (!reader.ReadString(pos, record.FileNameLength, record.FileName)) return false;
  pos += record.FileNameLength;
  if (!reader.ReadString(pos, record.ExtraFieldLength, record.ExtraField)) return false;
  pos += record.ExtraFieldLength;
  if (!reader.ReadString(pos, record.FileCommentLength, record.FileComment)) return false;
  next = pos + record.FileCommentLength;
  return true;
}

// A directory record made from a local header, for archives without a directory.
TCentralDirectoryFile FromLocalHeader(const TLocalFile& header, uint64_t offset) {
  TCentralDirectoryFile record;
  record.Signature = kCentralDirectorySignature;
  record.VersionMadeBy = 20;
  record.VersionNeeded = header.VersionNeeded;
  record.Flags = header.Flags;
  record.CompressionMethod = header.CompressionMethod;
  record.ModificationTime = header.ModificationTime;
  record.ModificationDate = header.ModificationDate;
  record.Crc32 = header.Crc32;
  record.CompressedSize = header.CompressedSize;
  record.UncompressedSize = header.UncompressedSize;
  record.FileNameLength = header.FileNameLength;
  record.ExtraFieldLength = header.ExtraFieldLength;
  // The folder attribute comes from the trailing slash alone: "docs/" gets kAttrFolder and
  // "docs/a.txt" gets kAttrArchive.
  record.ExternalAttributes =
      !header.FileName.empty() && header.FileName.back() == '/' ? kAttrFolder : kAttrArchive;
  record.LocalHeaderOffset = static_cast<uint32_t>(offset);
  record.FileName = header.FileName;
  record.ExtraField = header.ExtraField;
  return record;
}

}  // namespace

std::optional<uint64_t> FindEndOfCentralDir(const ZipReader& reader) {
  const uint64_t size = reader.Size();
  if (size < kEndOfCentralDirSize) return std::nullopt;
  struct Window {
    uint64_t candidates;
    uint64_t distanceFromEnd;  // of its first position
  };
  // The third window starts inside the second one; the overlap is harmless.
  const Window windows[] = {{std::min<uint64_t>(size, 256), 22}, {1024, 278}, {65536, 1046}};
  for (const Window& window : windows) {
    // A window wider than the archive ends the search: for a 500-byte archive only the first
    // window is tried, since 1024 > 500.
    if (window.candidates > size) break;
    // Signed so that a step of 4 may pass below 0 and be caught by the pos >= 0 test instead of
    // wrapping.
    int64_t pos = static_cast<int64_t>(size - window.distanceFromEnd);
    uint64_t used = 0;
    while (used < window.candidates && pos >= 0) {
      std::array<uint8_t, 4> b;
      if (!reader.Read(static_cast<uint64_t>(pos), b.size(), b.data())) return std::nullopt;
      if (b[0] != 'P') {
        pos -= 1;
        used += 1;
      } else if (Le32(b.data()) == kEndOfCentralDirSignature) {
        return static_cast<uint64_t>(pos);
      } else {
        // 'P' occurs nowhere else in "PK\5\6", so none of the three positions below
        // can start the signature.
        pos -= 4;
        used += 4;
      }
    }
    // A first window of fewer than 256 candidates means the archive is under 256 bytes, and
    // walking back from size - 22 to 0 has already tried every position.
    if (window.candidates < 256) break;
  }
  return std::nullopt;
}

// The signature is stored, not checked; FindEndOfCentralDir has already matched it at `position`.
bool ReadEndRecord(const ZipReader& reader, uint64_t position, TEndOfCentralDir& record) {
  std::array<uint8_t, kEndOfCentralDirSize> b;
  if (!reader.Read(position, b.size(), b.data())) return false;
  record.Signature = Le32(&b[end::kSignature]);
  record.DiskNumber = Le16(&b[end::kDiskNumber]);
  record.CentralDirectoryDisk = Le16(&b[end::kDirectoryDisk]);
  record.EntriesOnDisk = Le16(&b[end::kEntriesOnDisk]);
  record.TotalEntries = Le16(&b[end::kTotalEntries]);
  record.CentralDirectorySize = Le32(&b[end::kDirectorySize]);
  record.CentralDirectoryOffset = Le32(&b[end::kDirectoryOffset]);
  record.CommentLength = Le16(&b[end::kCommentLength]);
  return true;
}

// `header` is assigned only after every check passes, so on false the caller's header is
// unchanged.
bool ReadLocalHeader(const ZipReader& reader, uint64_t offset, TLocalFile& header,
                     TLocalHeaderParts parts) {
  std::array<uint8_t, kLocalFileSize> b;
  if (!reader.Read(offset, b.size(), b.data())) return false;
  if (Le32(&b[local::kSignature]) != kLocalFileSignature) return false;
  TLocalFile h;
  h.Signature = kLocalFileSignature;
  h.VersionNeeded = Le16(&b[local::kVersionNeeded]);
  h.Flags = Le16(&b[local::kFlags]);
  h.CompressionMethod = Le16(&b[local::kMethod]);
  h.ModificationTime = Le16(&b[local::kTime]);
  h.ModificationDate = Le16(&b[local::kDate]);
  h.Crc32 = Le32(&b[local::kCrc32]);
  h.CompressedSize = Le32(&b[local::kCompressedSize]);
  h.UncompressedSize = Le32(&b[local::kUncompressedSize]);
  h.FileNameLength = Le16(&b[local::kNameLength]);
  h.ExtraFieldLength = Le16(&b[local::kExtraLength]);
  const uint64_t namePos = offset + b.size();
  if (parts == TLocalHeaderParts::kFixedOnly) {
    // The two 16-bit lengths are summed in 64 bits; with kFixedOnly the strings stay empty.
    if (!reader.Contains(namePos, uint64_t{h.FileNameLength} + h.ExtraFieldLength)) return false;
  } else if (!reader.ReadString(namePos, h.FileNameLength, h.FileName) ||
             !reader.ReadString(namePos + h.FileNameLength, h.ExtraFieldLength, h.ExtraField)) {
    return false;
  }
  header = std::move(h);
  return true;
}

bool ReadCentralDirectory(const ZipReader& reader, const TEndOfCentralDir& endRecord,
                          ZipEntryList& entries, bool& damaged) {
  entries.clear();
  // Only EntriesOnDisk serves as the count; TotalEntries is not consulted.
  const int count = endRecord.EntriesOnDisk;
  // Records are collected apart and moved into `entries` only at the end, so a failure part way
  // through leaves `entries` empty.
  ZipEntryList read;
  uint64_t pos = endRecord.CentralDirectoryOffset;
  for (int i = 0; i < count; ++i) {
    ZipEntry entry;
    // `pos` is both the read position and the output `next`. One record that is cut off or has the
    // wrong signature fails the whole directory.
    if (!ReadCentralRecord(reader, pos, entry.CentralDirectory, pos)) return false;
    read.push_back(std::move(entry));
  }
  for (ZipEntry& entry : read) {
    // Without the strings: a hostile directory may point every entry at one header with
    // a long name, and the copies would outgrow the archive many times over.
    if (!ReadLocalHeader(reader, entry.CentralDirectory.LocalHeaderOffset, entry.LocalHeader,
                         TLocalHeaderParts::kFixedOnly)) {
      // A default header has Signature 0, the mark ZipEntry uses for a missing local header.
      // `damaged` is only set here, never cleared.
      entry.LocalHeader = TLocalFile();
      damaged = true;
    }
  }
  entries = std::move(read);
  return true;
}

bool RebuildFromLocalHeaders(const ZipReader& reader, ZipEntryList& entries,
                             TEndOfCentralDir& endRecord) {
  entries.clear();
  uint64_t pos = 0;
  uint64_t directorySize = 0;
  for (;;) {
    TLocalFile header;
    // The first position with no readable local header (a directory record, trailing bytes or the
    // archive end) ends the walk.
    if (!ReadLocalHeader(reader, pos, header, TLocalHeaderParts::kWithStrings)) break;
    // Sizes after the data (bit 3) leave nothing here to skip by; guessing the end
    // would read member data as headers.
    if ((header.Flags & kFlagDataDescriptor) != 0) break;
    ZipEntry entry;
    entry.CentralDirectory = FromLocalHeader(header, pos);
    entry.LocalHeader = header;
    directorySize += kCentralDirectoryFileSize + header.FileNameLength + header.ExtraFieldLength;
    // Example: a member with a 5-byte name, no extra field and 100 compressed bytes moves pos from
    // 0 to 30 + 5 + 0 + 100 = 135 and adds 46 + 5 = 51 to directorySize.
    pos += kLocalFileSize + header.FileNameLength + header.ExtraFieldLength + header.CompressedSize;
    entries.push_back(std::move(entry));
    // The directory's 16-bit count cannot describe more; what follows is not read.
    if (entries.size() == 0xFFFF || pos > 0xFFFFFFFFu) break;
  }
  endRecord = TEndOfCentralDir();
  endRecord.Signature = kEndOfCentralDirSignature;
  endRecord.EntriesOnDisk = static_cast<uint16_t>(entries.size());
  endRecord.TotalEntries = endRecord.EntriesOnDisk;
  endRecord.CentralDirectorySize = static_cast<uint32_t>(directorySize);
  // The rebuilt directory is placed where the walk stopped, just past the last member counted.
  endRecord.CentralDirectoryOffset = static_cast<uint32_t>(pos);
  // Empty when offset 0 holds no local header or the first one uses a data descriptor.
  return !entries.empty();
}

}  // namespace framix

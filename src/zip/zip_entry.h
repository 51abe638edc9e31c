/*
 * Declares the in-memory forms of the three ZIP records, with their fields in file order and the
 * variable-length strings held after them. It also declares the signatures, fixed sizes, method
 * numbers, flag bits and attribute bits the reader compares against. ZipEntry pairs a member's
 * directory record with its local header and takes its name, date, folder and encryption state
 * from the directory record.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace framix {

inline constexpr uint32_t kLocalFileSignature = 0x04034b50;         // "PK" 3 4
inline constexpr uint32_t kCentralDirectorySignature = 0x02014b50;  // "PK" 1 2
inline constexpr uint32_t kEndOfCentralDirSignature = 0x06054b50;   // "PK" 5 6

// Lengths of the fixed parts only; names, extra fields and comments follow them in the archive.
inline constexpr size_t kLocalFileSize = 30;
inline constexpr size_t kCentralDirectoryFileSize = 46;
inline constexpr size_t kEndOfCentralDirSize = 22;

// One member's record in the central directory, followed by its three strings.
struct TCentralDirectoryFile {
  uint32_t Signature = 0;
  uint16_t VersionMadeBy = 0;
  uint16_t VersionNeeded = 0;
  uint16_t Flags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t ModificationTime = 0;
  uint16_t ModificationDate = 0;
  uint32_t Crc32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t FileNameLength = 0;
  uint16_t ExtraFieldLength = 0;
  uint16_t FileCommentLength = 0;
  uint16_t DiskNumberStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  // Offset from the archive start to the member's local header.
  uint32_t LocalHeaderOffset = 0;
  std::string FileName;
  std::string ExtraField;
  std::string FileComment;
};

// The header in front of a member's data.
struct TLocalFile {
  uint32_t Signature = 0;
  uint16_t VersionNeeded = 0;
  uint16_t Flags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t ModificationTime = 0;
  uint16_t ModificationDate = 0;
  uint32_t Crc32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t FileNameLength = 0;
  uint16_t ExtraFieldLength = 0;
  std::string FileName;
  std::string ExtraField;
};

// The 22-byte record at the archive end; CommentLength counts the archive comment that follows it.
struct TEndOfCentralDir {
  uint32_t Signature = 0;
  uint16_t DiskNumber = 0;
  uint16_t CentralDirectoryDisk = 0;
  uint16_t EntriesOnDisk = 0;
  uint16_t TotalEntries = 0;
  uint32_t CentralDirectorySize = 0;
  uint32_t CentralDirectoryOffset = 0;
  uint16_t CommentLength = 0;
};

enum class TCompressionType { ctNormal, ctMaximum, ctFast, ctSuperFast, ctUnknown };

// ModificationDateTime fills this from the DOS fields, with years counted from 1980 and seconds in
// steps of two, so a time word of 0x0001 gives Second 2.
struct DosDateTime {
  int Year = 1980;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflated = 8;
inline constexpr uint16_t kMethodDeflate64 = 9;

inline constexpr uint16_t kExtraUnicodePath = 0x7075;  // Info-ZIP's UTF-8 name

inline constexpr uint16_t kFlagEncrypted = 0x0001;
// Flag bits 1 and 2; CompressionLevel reads their values 0, 2, 4 and 6.
inline constexpr uint16_t kFlagLevelBits = 0x0006;
// Sizes and CRC follow the data, so RebuildFromLocalHeaders cannot step over such a member.
inline constexpr uint16_t kFlagDataDescriptor = 0x0008;
inline constexpr uint16_t kFlagUtf8Name = 0x0800;

inline constexpr uint32_t kAttrReadOnly = 0x01;
inline constexpr uint32_t kAttrHidden = 0x02;
inline constexpr uint32_t kAttrSystem = 0x04;
inline constexpr uint32_t kAttrFolder = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;

struct ZipEntry {
  TCentralDirectoryFile CentralDirectory;
  TLocalFile LocalHeader;  // Signature 0 when the local header was not found

  // The member name as UTF-8 (see DecodeMemberName).
  std::string Name() const;
  DosDateTime ModificationDateTime() const;
  bool IsEncrypted() const { return (CentralDirectory.Flags & kFlagEncrypted) != 0; }
  bool IsFolder() const;
  // Informs only; the inflater reads the flag bits itself.
  TCompressionType CompressionLevel() const;
};

using ZipEntryList = std::vector<ZipEntry>;

}  // namespace framix

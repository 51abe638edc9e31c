#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "zip/zip_directory.h"
#include "zip/zip_entry.h"
#include "zip/zip_reader.h"

namespace framix {

namespace zipfs {
class File;
}

enum class TOverwriteAction { oaSkip, oaSkipAll, oaOverwrite, oaOverwriteAll };

// Receives a member's bytes in order.
using ZipOutputStream = std::function<void(const uint8_t* data, size_t size)>;

// Reads a single-volume archive of stored and deflated members and unpacks it. Failures
// are ZipError exceptions; an archive that is not one is no failure (IsZipFile false).
class ZipArchive {
 public:
  // Default of MaxUnpackedSize: far above any update, far below what fills a disk.
  static constexpr uint64_t kDefaultMaxUnpackedSize = uint64_t{1} << 30;  // 1 GiB

  ZipArchive();
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Closes any open archive, opens the file and reads its directory.
  void Open(const std::string& fileName);
  // Closes any open archive and reads the one made of these bytes, which the caller keeps
  // unchanged until Close: every later read takes them, never a file. FileName is empty.
  void OpenMemory(const uint8_t* data, size_t size);
  void Close();

  // Writes every member below `targetFolder` (with or without a trailing separator),
  // creating folders as needed. Refuses the whole archive, before writing anything, when
  // a member name would lead outside the folder, when two members share a local header
  // or overlap in their data (a small archive could otherwise write the same bytes over
  // and over), or when the sizes the members declare add up to more than
  // MaxUnpackedSize or than the free space of the target's volume. Stops at the first
  // member that fails; that member leaves no file.
  void ExtractAll(const std::string& targetFolder);
  // Creates the folder of a folder entry, or writes the member to `destination`, which
  // is replaced only once the member's CRC-32 has matched.
  void ExtractToFile(const ZipEntry& entry, const std::string& destination);
  // Passes the member's bytes to `output`, then checks their size and CRC-32; the
  // output holds whatever came before a failure.
  void ExtractToStream(const ZipEntry& entry, const ZipOutputStream& output);

  // How existing destination files are treated. Files that do not exist yet are written
  // whatever the action: the skip actions keep existing files, they do not make
  // ExtractAll a silent no-op.
  TOverwriteAction OverwriteAction = TOverwriteAction::oaSkip;
  // Upper bound of the uncompressed sizes of all members together, in bytes; default
  // kDefaultMaxUnpackedSize.
  uint64_t MaxUnpackedSize = kDefaultMaxUnpackedSize;
  // Unpacked files get read-only, hidden and system from the archive, and archive.
  bool ApplyAtributes = true;
  // Asked before an existing file is replaced unless the action is one of the "All"
  // ones; may change OverwriteAction.
  std::function<void(const std::string& destination, TOverwriteAction& action)> OnOverwriteFile;
  std::function<void(const ZipEntry& entry, const std::string& destination)> OnDecompressFile;
  ZipOpenHook OnZipOpen;

  const std::string& FileName() const { return fileName_; }
  bool ReadOnly() const { return readOnly_; }
  bool IsZipFile() const { return isZipFile_; }
  bool DamagedEntries() const { return damagedEntries_; }
  const TEndOfCentralDir& EndRecord() const { return endRecord_; }
  uint64_t EndRecordPosition() const { return endRecordPosition_; }
  uint64_t CommentPosition() const { return commentPosition_; }
  const ZipEntryList& Entries() const { return entries_; }

 private:
  void ReadDirectory();
  bool ShouldWrite(const std::string& destination);
  // Throws unless the members' data ranges are disjoint and their total size fits.
  void CheckMemberLayout(const std::string& targetFolder) const;

  std::unique_ptr<zipfs::File> file_;
  ZipReader reader_;
  ZipEntryList entries_;
  std::string fileName_;
  bool readOnly_ = false;
  bool isZipFile_ = false;
  bool damagedEntries_ = false;
  TEndOfCentralDir endRecord_;
  uint64_t endRecordPosition_ = 0;
  uint64_t commentPosition_ = 0;
};

}  // namespace framix

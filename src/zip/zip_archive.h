#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "zip/zip_directory.h"
#include "zip/zip_entry.h"
#include "zip/zip_reader.h"

namespace framix {

// Receives a member's bytes in order.
using ZipOutputStream = std::function<void(const uint8_t* data, size_t size)>;

// Reads a single-volume archive of stored and deflated members held in memory. Failures
// are ZipError exceptions; bytes that are no archive are no failure (IsZipFile false).
class ZipArchive {
 public:
  ZipArchive() = default;
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Closes any open archive and reads the one made of these bytes, which the caller keeps
  // unchanged until Close: every later read takes them.
  void OpenMemory(const uint8_t* data, size_t size);
  void Close();

  // Passes the member's bytes to `output`, then checks their size and CRC-32; the
  // output holds whatever came before a failure.
  void ExtractToStream(const ZipEntry& entry, const ZipOutputStream& output);

  bool IsZipFile() const { return isZipFile_; }
  bool DamagedEntries() const { return damagedEntries_; }
  const TEndOfCentralDir& EndRecord() const { return endRecord_; }
  uint64_t EndRecordPosition() const { return endRecordPosition_; }
  uint64_t CommentPosition() const { return commentPosition_; }
  const ZipEntryList& Entries() const { return entries_; }

 private:
  void ReadDirectory();

  ZipReader reader_;
  ZipEntryList entries_;
  bool isZipFile_ = false;
  bool damagedEntries_ = false;
  TEndOfCentralDir endRecord_;
  uint64_t endRecordPosition_ = 0;
  uint64_t commentPosition_ = 0;
};

}  // namespace framix

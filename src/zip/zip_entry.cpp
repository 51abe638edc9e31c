#include "zip/zip_entry.h"

#include "zip/zip_name.h"

namespace framix {

std::string ZipEntry::Name() const {
  return DecodeMemberName(CentralDirectory.FileName, CentralDirectory.Flags,
                          CentralDirectory.ExtraField);
}

DosDateTime ZipEntry::ModificationDateTime() const {
  const uint16_t date = CentralDirectory.ModificationDate;
  const uint16_t time = CentralDirectory.ModificationTime;
  DosDateTime result;
  result.Year = 1980 + (date >> 9);
  result.Month = (date >> 5) & 0x0F;
  result.Day = date & 0x1F;
  result.Hour = time >> 11;
  result.Minute = (time >> 5) & 0x3F;
  result.Second = (time & 0x1F) * 2;
  return result;
}

// Some archivers (Java's among them) mark folders only by the trailing slash, leaving
// the attribute clear; such a member could never be created as a file.
bool ZipEntry::IsFolder() const {
  if ((CentralDirectory.ExternalAttributes & kAttrFolder) != 0) return true;
  const std::string& name = CentralDirectory.FileName;
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

TCompressionType ZipEntry::CompressionLevel() const {
  const uint16_t method = CentralDirectory.CompressionMethod;
  if (method != kMethodDeflated && method != kMethodDeflate64) return TCompressionType::ctUnknown;
  switch (CentralDirectory.Flags & kFlagLevelBits) {
    case 0:
      return TCompressionType::ctNormal;
    case 2:
      return TCompressionType::ctMaximum;
    case 4:
      return TCompressionType::ctFast;
    default:
      return TCompressionType::ctSuperFast;
  }
}

}  // namespace framix

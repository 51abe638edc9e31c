#include "zip/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/replacing_file.h"
#include "zip/zip_error.h"
#include "zip/zip_file_system.h"
#include "zip/zip_inflater.h"
#include "zip/zip_name.h"

namespace framix {
namespace {

constexpr size_t kCopyPiece = 65536;

// Where a member's bytes lie in the archive: its local header and its data.
struct DataRange {
  uint64_t begin;
  uint64_t end;
  size_t entry;
};

// Member paths are normalised to "\"; the platform may want another separator.
std::string ToPlatformPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', zipfs::PathDelimiter());
  return path;
}

}  // namespace

ZipArchive::ZipArchive() : file_(std::make_unique<zipfs::File>()) {}

ZipArchive::~ZipArchive() {
  Close();
}

void ZipArchive::Open(const std::string& fileName) {
  Close();
  const zipfs::Lookup lookup = zipfs::LookUpFile(fileName);
  if (lookup == zipfs::Lookup::Missing) throw ZipError(zip_text::FileNotFound(fileName));
  const bool readOnly = lookup == zipfs::Lookup::FoundReadOnly;
  std::string error;
  if (!file_->OpenExisting(fileName, !readOnly, error)) {
    throw ZipError(zip_text::CannotOpenFile(fileName, error));
  }
  fileName_ = fileName;
  readOnly_ = readOnly;
  zipfs::File* file = file_.get();
  reader_ = ZipReader(file->Size(), [file](uint64_t offset, uint8_t* out, size_t length) {
    return file->ReadAt(offset, out, length);
  });
  ReadDirectory();
}

void ZipArchive::OpenMemory(const uint8_t* data, size_t size) {
  Close();
  fileName_.clear();
  readOnly_ = true;
  reader_ = ZipReader::FromMemory(data, size);
  ReadDirectory();
}

void ZipArchive::ReadDirectory() {
  if (const auto position = FindEndOfCentralDir(reader_)) {
    endRecordPosition_ = *position;
    commentPosition_ = *position + kEndOfCentralDirSize;
    ReadEndRecord(reader_, *position, endRecord_);
    isZipFile_ = ReadCentralDirectory(reader_, endRecord_, entries_, damagedEntries_, OnZipOpen);
  } else if (RebuildFromLocalHeaders(reader_, entries_, endRecord_)) {
    isZipFile_ = true;
    damagedEntries_ = true;
  }
  if (!isZipFile_) Close();
}

void ZipArchive::Close() {
  entries_.clear();
  file_->Close();
  reader_ = ZipReader();
  isZipFile_ = false;
  readOnly_ = false;
  damagedEntries_ = false;
}

bool ZipArchive::ShouldWrite(const std::string& destination) {
  if (zipfs::LookUpFile(destination) == zipfs::Lookup::Missing) return true;
  if (OverwriteAction != TOverwriteAction::oaOverwriteAll &&
      OverwriteAction != TOverwriteAction::oaSkipAll && OnOverwriteFile) {
    OnOverwriteFile(destination, OverwriteAction);
  }
  return OverwriteAction == TOverwriteAction::oaOverwrite ||
         OverwriteAction == TOverwriteAction::oaOverwriteAll;
}

void ZipArchive::CheckMemberLayout(const std::string& targetFolder) const {
  std::vector<DataRange> ranges;
  uint64_t total = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const ZipEntry& entry = entries_[i];
    const TCentralDirectoryFile& record = entry.CentralDirectory;
    if (!entry.IsFolder()) total += record.UncompressedSize;
    // A member without its header writes nothing (or fails), whatever it points at.
    if (entry.LocalHeader.Signature != kLocalFileSignature) continue;
    const uint64_t begin = record.LocalHeaderOffset;
    const uint64_t end = begin + kLocalFileSize + entry.LocalHeader.FileNameLength +
                         entry.LocalHeader.ExtraFieldLength + record.CompressedSize;
    ranges.push_back({begin, end, i});
  }
  // Stable: of members sharing a header, the later one in the directory is named.
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const DataRange& a, const DataRange& b) { return a.begin < b.begin; });
  for (size_t i = 1; i < ranges.size(); ++i) {
    if (ranges[i].begin < ranges[i - 1].end) {
      throw ZipError(zip_text::OverlappingMembers(entries_[ranges[i].entry].Name()));
    }
  }
  if (total > MaxUnpackedSize) throw ZipError(zip_text::TooLargeToUnpack(total, MaxUnpackedSize));
  const std::optional<uint64_t> free = zipfs::FreeSpace(targetFolder);
  if (free && total > *free) throw ZipError(zip_text::NotEnoughSpace(total, *free));
}

void ZipArchive::ExtractAll(const std::string& targetFolder) {
  CheckMemberLayout(targetFolder);
  std::vector<MemberPath> paths;
  paths.reserve(entries_.size());
  for (const ZipEntry& entry : entries_) {
    const std::string normalised = NormaliseMemberName(entry.Name());
    if (!IsSafeMemberName(normalised)) throw ZipError(zip_text::UnsafeMemberName(entry.Name()));
    paths.push_back(SplitMemberName(normalised));
  }
  const std::string delimiter(1, zipfs::PathDelimiter());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const std::string folder = ToPlatformPath(paths[i].Folder);
    if (!folder.empty()) zipfs::CreateFolders(targetFolder + delimiter + folder);
    const std::string destination =
        targetFolder + delimiter + folder + ToPlatformPath(paths[i].File);
    if (OnDecompressFile) OnDecompressFile(entries_[i], destination);
    if (ShouldWrite(destination)) ExtractToFile(entries_[i], destination);
  }
}

void ZipArchive::ExtractToFile(const ZipEntry& entry, const std::string& destination) {
  if (entry.IsFolder()) {
    zipfs::CreateFolders(destination);
    return;
  }
  try {
    platform::ReplacingFile file(destination);
    ExtractToStream(entry, [&file](const uint8_t* data, size_t size) {
      if (!file.Write(data, size)) throw ZipError(zip_text::kStreamWriteError);
    });
    file.Commit();
  } catch (const platform::FileError& e) {
    if (e.FailedStep() == platform::FileError::Step::Write) {
      throw ZipError(zip_text::kStreamWriteError);
    }
    throw ZipError(zip_text::CannotCreateFile(destination, e.SystemText()));
  }
  if (ApplyAtributes) {
    zipfs::ApplyFileAttributes(destination, entry.CentralDirectory.ExternalAttributes);
  }
}

void ZipArchive::ExtractToStream(const ZipEntry& entry, const ZipOutputStream& output) {
  const TCentralDirectoryFile& record = entry.CentralDirectory;
  const uint16_t method = record.CompressionMethod;
  if ((method != kMethodStored && method != kMethodDeflated) || entry.IsEncrypted()) {
    throw ZipError(zip_text::CannotProcessFile(entry.Name()));
  }
  uLong crc = crc32(0, nullptr, 0);
  const ZipInflater::Sink sink = [&](const uint8_t* data, size_t size) {
    crc = crc32_z(crc, data, size);
    output(data, size);
  };

  TLocalFile local;
  if (!ReadLocalHeader(reader_, record.LocalHeaderOffset, local, TLocalHeaderParts::kFixedOnly)) {
    if (record.UncompressedSize != 0) throw ZipError(zip_text::LocalHeaderMissing(entry.Name()));
  } else {
    const uint64_t data = uint64_t{record.LocalHeaderOffset} + kLocalFileSize +
                          local.FileNameLength + local.ExtraFieldLength;
    if (!reader_.Contains(data, record.CompressedSize)) {
      throw ZipError(zip_text::kStreamReadError);
    }
    if (method == kMethodStored) {
      if (record.UncompressedSize > record.CompressedSize) {
        throw ZipError(zip_text::kStreamReadError);
      }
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
      if (produced < record.UncompressedSize) {
        throw ZipError(zip_text::DataTooShort(entry.Name()));
      }
    }
  }
  if (crc != record.Crc32) throw ZipError(zip_text::CrcMismatch(entry.Name()));
}

}  // namespace framix

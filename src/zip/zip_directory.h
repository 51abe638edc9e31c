#pragma once

#include <cstdint>
#include <optional>

#include "zip/zip_entry.h"
#include "zip/zip_reader.h"

namespace framix {

// Searches backwards for the end record in three windows of 256, 1024 and 65536
// candidate positions; returns the record's position.
std::optional<uint64_t> FindEndOfCentralDir(const ZipReader& reader);

bool ReadEndRecord(const ZipReader& reader, uint64_t position, TEndOfCentralDir& record);

enum class TLocalHeaderParts { kFixedOnly, kWithStrings };

// Reads the header at `offset` without its data, its name and extra field only when
// asked (with kFixedOnly they are only checked to lie inside the archive); false when it
// is unreadable or does not carry the local signature.
bool ReadLocalHeader(const ZipReader& reader, uint64_t offset, TLocalFile& header,
                     TLocalHeaderParts parts);

// Reads the directory the end record points to and every member's local header (its
// fixed part; the name and extra field stay empty).
// False (and no entries) when the directory is unreadable or shorter than its count;
// `damaged` is set when a local header is missing.
bool ReadCentralDirectory(const ZipReader& reader, const TEndOfCentralDir& endRecord,
                          ZipEntryList& entries, bool& damaged);

// Walks the local headers from offset 0 when there is no end record, and fills
// `endRecord` as if it had been read. True when at least one member was found.
bool RebuildFromLocalHeaders(const ZipReader& reader, ZipEntryList& entries,
                             TEndOfCentralDir& endRecord);

}  // namespace framix

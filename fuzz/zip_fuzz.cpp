// Reads the input as an archive held in memory, as the update reads its download, and
// streams every member out. Findings (abort): any exception other than the reader's own;
// a member that streams more bytes than its directory record declares.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "zip/zip_archive.h"
#include "zip/zip_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  framix::ZipArchive zip;
  zip.OpenMemory(data, size);
  for (const framix::ZipEntry& entry : zip.Entries()) {
    uint64_t streamed = 0;
    try {
      zip.ExtractToStream(entry, [&](const uint8_t*, size_t n) { streamed += n; });
    } catch (const framix::ZipError&) {
    }
    if (streamed > entry.CentralDirectory.UncompressedSize) {
      fprintf(stderr, "finding: %s streamed %llu bytes, %llu declared\n", entry.Name().c_str(),
              static_cast<unsigned long long>(streamed),
              static_cast<unsigned long long>(entry.CentralDirectory.UncompressedSize));
      abort();
    }
  }
  return 0;
}

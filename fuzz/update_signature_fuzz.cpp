// Reads the input as an update's signature file, and its first kSignatureFileSize bytes
// as one over the rest taken as the archive. Findings (abort): a file read that does not
// write back to the same bytes, a file of the exact layout refused, a signature accepted
// for the fixed key (nobody holds its private half), any exception; sanitizer reports.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "update/update_signature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace framix::update;
  const ByteView input(data, size);
  const auto parsed = ParseSignatureFile(input);
  const bool layout = size == kSignatureFileSize &&
                      std::string(reinterpret_cast<const char*>(data), 8) == kSignatureMagic &&
                      data[8] == kSignatureVersion;
  if (parsed.has_value() != layout) std::abort();
  if (parsed &&
      FormatSignatureFile(*parsed) != std::string(reinterpret_cast<const char*>(data), size))
    std::abort();

  if (size < kSignatureFileSize) return 0;
  // A key whose private half was thrown away as soon as it was made.
  static const PublicKey kKey = {0x9e, 0x12, 0x46, 0x31, 0xa6, 0xa3, 0x3b, 0x07, 0xcc, 0xcf, 0xc1,
                                 0x65, 0x76, 0x4c, 0x80, 0xf5, 0x7e, 0x78, 0xdf, 0x8a, 0xe1, 0x5c,
                                 0x0e, 0x42, 0x15, 0xce, 0xc9, 0x92, 0x02, 0xbd, 0x16, 0x17, 0x59,
                                 0x96, 0x50, 0x13, 0xee, 0xd0, 0x11, 0x55, 0x8f, 0x3b, 0xd6, 0xf0,
                                 0xc7, 0x76, 0x6b, 0x41, 0x00, 0xaa, 0xe9, 0x57, 0x54, 0x60, 0xa8,
                                 0x07, 0x33, 0x89, 0x13, 0xf4, 0xb4, 0xd3, 0x2e, 0xcd};
  const UpdateVerdict verdict =
      VerifyUpdate(kKey, input.subspan(kSignatureFileSize), input.first(kSignatureFileSize), 6);
  if (verdict != UpdateVerdict::NotSigned) std::abort();
  return 0;
}

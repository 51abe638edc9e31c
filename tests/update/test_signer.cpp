/*
 * Makes a signature file by signing two parts, the release's signed prefix and then the archive
 * bytes.
 */
#include "update/test_signer.h"

#include <array>

#include "update/update_signature.h"

namespace framix::update::testing {

// Views the text's bytes; the view is valid only while the text's storage lives.
ByteView Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string TestSigner::SignatureFile(uint32_t release, std::string_view archive) const {
  const std::string prefix = SignedPrefix(release);
  const std::array<ByteView, 2> parts{Bytes(prefix), Bytes(archive)};
  return FormatSignatureFile({release, Sign(parts)});
}

}  // namespace framix::update::testing

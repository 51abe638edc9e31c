#include "update/update_key.h"

#include <cstdint>

// FRAMIX_UPDATE_KEY_BYTES names a file of the key's 64 bytes as C initialisers, made by the
// build from the configured key file; it is empty when none is configured. A copy of the
// program built for the tests is compiled against the test key's file instead.
namespace {

constexpr uint8_t kKeyBytes[] = {
#if defined(FRAMIX_UPDATE_KEY_BYTES)
#include FRAMIX_UPDATE_KEY_BYTES
#endif
    0};  // a closing byte, so that an empty key file still makes an array

}  // namespace

namespace framix::update {

std::optional<PublicKey> UpdatePublicKey() {
  PublicKey key{};
  if (sizeof kKeyBytes != key.size() + 1) return std::nullopt;
  for (size_t i = 0; i < key.size(); ++i) key[i] = kKeyBytes[i];
  return key;
}

}  // namespace framix::update

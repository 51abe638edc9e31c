/*
 * Supplies the update key from a static that tests set, so each test chooses whether a key exists.
 */
#include "update/test_update_key.h"

#include "update/update_key.h"

namespace framix::update {

std::optional<PublicKey>& testing::TestUpdateKey() {
  static std::optional<PublicKey> key;
  return key;
}

std::optional<PublicKey> UpdatePublicKey() {
  return testing::TestUpdateKey();
}

}  // namespace framix::update

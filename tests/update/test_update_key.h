#pragma once

#include <optional>

#include "update/ecdsa_p256.h"

namespace framix::update::testing {

// The test binaries link their own UpdatePublicKey(), which answers with this key: none
// unless a test sets one (usually a TestSigner's), as in a build made without a key.
std::optional<PublicKey>& TestUpdateKey();

// Puts a key in for as long as it lives, and none back after.
class UpdateKeyForTest {
 public:
  explicit UpdateKeyForTest(const PublicKey& key) { TestUpdateKey() = key; }
  ~UpdateKeyForTest() { TestUpdateKey().reset(); }
  UpdateKeyForTest(const UpdateKeyForTest&) = delete;
  UpdateKeyForTest& operator=(const UpdateKeyForTest&) = delete;
};

}  // namespace framix::update::testing

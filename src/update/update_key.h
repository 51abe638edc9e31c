#pragma once

#include <optional>

#include "update/ecdsa_p256.h"

namespace framix::update {

// The maker's public key that every update must be signed with (FRAMIX_UPDATE_KEY in
// CMakeLists.txt), or nothing in a build made without one: such a build installs no
// update. Defined in update_key.cpp alone, so that the test builds can link a test key.
std::optional<PublicKey> UpdatePublicKey();

}  // namespace framix::update

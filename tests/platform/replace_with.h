#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replacing_file.h"

namespace framix::platform::testing {

// The bytes a target holds before a replacement.
inline const std::vector<uint8_t> kEarlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};

// Replaces the target with the bytes through a ReplacingFile, as a save does.
inline void Replace(const std::string& target, const std::vector<uint8_t>& bytes) {
  ReplacingFile file(target);
  ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
  file.Commit();
}

}  // namespace framix::platform::testing

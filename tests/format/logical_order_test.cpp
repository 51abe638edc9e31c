/*
 * Checks CompareLogically, which orders file names with digit runs compared by their value and the
 * other characters without regard to case, and returns -1, 0 or 1.
 */
#include "format/logical_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace framix::format {
namespace {

TEST(LogicalOrder, NumbersByTheirValueTheRestWithoutCase) {
  const std::vector<std::string> ordered = {
      "IMG_1.jpg",   "img_2.JPG",   "IMG_10.jpg",   "IMG_10a.jpg", "IMG_011b.jpg",
      "IMG_100.jpg", "photo 9.jpg", "Photo 80.jpg", "photo80.jpg", "Фото 2.jpg",
  };
  std::vector<std::string> shuffled = ordered;
  // Reversing first means the sort has to move every name to reach the expected order.
  std::reverse(shuffled.begin(), shuffled.end());
  std::sort(shuffled.begin(), shuffled.end(),
            [](const std::string& a, const std::string& b) { return CompareLogically(a, b) < 0; });
  EXPECT_EQ(shuffled, ordered);
}

TEST(LogicalOrder, OnlyTheSameNameIsEqualAndTheOrderIsTotal) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } const cases[] = {
      {"a.jpg", "a.jpg", 0},
      {"a.jpg", "A.jpg", 1},
      {"a02.jpg", "a2.jpg", -1},
      {"a2", "a2b", -1},
      {"", "a", -1},
      {"9", "10", -1},
      {"99999999999999999999", "100000000000000000000", -1},
  };
  // Names equal apart from case or leading zeros still differ, so only identical names compare
  // equal. The 21-digit pair is compared by value beyond 64 bits.
  for (const Case& c : cases) {
    EXPECT_EQ(CompareLogically(c.a, c.b), c.sign) << c.a << " : " << c.b;
    // Swapping the arguments must flip the sign, which the sort relies on.
    EXPECT_EQ(CompareLogically(c.b, c.a), -c.sign) << c.b << " : " << c.a;
  }
}

}  // namespace
}  // namespace framix::format

#include "image/two_halves.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

namespace framix::image {
namespace {

TEST(InTwoHalves, EveryRowOnceWhateverTheSplit) {
  for (const int count : {0, 1, 2, 7, 1000}) {
    for (const bool worthIt : {false, true}) {
      std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
      InTwoHalves(count, worthIt, [&](int first, int end) {
        for (int r = first; r < end; ++r) ++seen[static_cast<size_t>(r)];
      });
      for (int r = 0; r < count; ++r)
        EXPECT_EQ(seen[static_cast<size_t>(r)], 1) << count << " " << r;
    }
  }
}

// A half that runs out of memory on the second thread is told to the caller, as it is on
// this one, never an end of the program.
TEST(InTwoHalves, WhatEitherHalfThrowsReachesTheCaller) {
  for (const bool lowerFails : {false, true}) {
    EXPECT_THROW(InTwoHalves(100, true,
                             [&](int first, int) {
                               if ((first > 0) == lowerFails) throw std::bad_alloc();
                             }),
                 std::bad_alloc)
        << lowerFails;
  }
}

}  // namespace
}  // namespace framix::image

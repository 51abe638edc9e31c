#include "image/row_pipeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace framix::image {
namespace {

TEST(RowPipeline, EveryPublishedRowIsConsumedOnceInOrder) {
  std::vector<int> seen;
  {
    RowPipeline pipeline([&](int first, int count) {
      for (int y = first; y < first + count; ++y) seen.push_back(y);
    });
    for (int end = 3; end <= 300; end += 3) pipeline.Publish(end);
    pipeline.Publish(200);  // an older announcement changes nothing
    pipeline.Finish();
    ASSERT_EQ(seen.size(), 300u);
    pipeline.Finish();  // finishing twice is harmless
  }
  for (int y = 0; y < 300; ++y) EXPECT_EQ(seen[size_t(y)], y);
}

TEST(RowPipeline, DestroyedWithoutRowsOrFinish) {
  int calls = 0;
  {
    RowPipeline pipeline([&](int, int) { ++calls; });
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace framix::image

#include "image/row_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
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

// However the two threads run, a wake-up needs half of the rows still to come (or
// kWakeRows near the end), so 3000 rows announced one by one reach the worker in at most
// a dozen stretches, in order: 11 when the worker is quick enough to take each the moment
// it is due, and what Finish finds. The rows come at a decoder's pace, so a worker woken
// every kWakeRows rows would take about 90.
TEST(RowPipeline, KnowingTheRowCountWakesTheWorkerForShareOfWhatIsLeft) {
  constexpr int kRows = 3000;
  std::vector<std::pair<int, int>> stretches;
  {
    RowPipeline pipeline(
        [&](int first, int count) { stretches.emplace_back(first, count); }, kRows);
    for (int end = 1; end <= kRows; ++end) {
      pipeline.Publish(end);
      if (end % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    pipeline.Finish();
  }
  EXPECT_LE(stretches.size(), 12u);
  int next = 0;
  for (size_t i = 0; i < stretches.size(); ++i) {
    EXPECT_EQ(stretches[i].first, next);
    if (i + 1 < stretches.size()) {
      EXPECT_GE(stretches[i].second, RowPipeline::kWakeRows);
    }
    next += stretches[i].second;
  }
  EXPECT_EQ(next, kRows);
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

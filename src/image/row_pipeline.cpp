/*
 * Publish raises published_ and wakes the worker only when Due allows; the worker's Run consumes
 * ranges outside the lock and reports consumed_ for WaitConsumed; Finish sets finishing_, so the
 * worker takes any remainder and exits before being joined.
 */
#include "image/row_pipeline.h"

#include <algorithm>

namespace framix::image {

RowPipeline::RowPipeline(std::function<void(int, int)> consume, int rows)
    : consume_(std::move(consume)), rows_(rows), worker_([this] { Run(); }) {}

RowPipeline::~RowPipeline() {
  Finish();
}

void RowPipeline::Publish(int end) {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    if (end <= published_) return;
    published_ = end;
    wake = Due(consumed_);
  }
  // Notified after the lock is released, so the woken worker does not block on the mutex.
  if (wake) wake_.notify_one();
}

void RowPipeline::WaitConsumed(int end) {
  std::unique_lock lock(mutex_);
  consumedChanged_.wait(lock, [&] { return consumed_ >= end; });
}

void RowPipeline::Finish() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

bool RowPipeline::Due(int consumed) const {
  // Without a count, (rows_ - published_) / 2 is below kWakeRows.
  return published_ - consumed >= std::max(kWakeRows, (rows_ - published_) / 2);
}

void RowPipeline::Run() {
  int consumed = 0;
  for (;;) {
    int end;
    {
      std::unique_lock lock(mutex_);
      consumed_ = consumed;
      consumedChanged_.notify_all();
      wake_.wait(lock, [&] { return Due(consumed) || finishing_; });
      end = published_;
      // Only reachable past the wait when finishing_ is set, since Due needs rows ahead of
      // consumed.
      if (end == consumed) return;  // finishing, and nothing is left
    }
    consume_(consumed, end - consumed);
    consumed = end;
  }
}

}  // namespace framix::image

#include "image/row_pipeline.h"

namespace framix::image {

RowPipeline::RowPipeline(std::function<void(int, int)> consume)
    : consume_(std::move(consume)), worker_([this] { Run(); }) {}

RowPipeline::~RowPipeline() {
  Finish();
}

void RowPipeline::Publish(int end) {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    if (end <= published_) return;
    published_ = end;
    wake = published_ - consumed_ >= kWakeRows;
  }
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

void RowPipeline::Run() {
  int consumed = 0;
  for (;;) {
    int end;
    {
      std::unique_lock lock(mutex_);
      consumed_ = consumed;
      consumedChanged_.notify_all();
      wake_.wait(lock, [&] { return published_ - consumed >= kWakeRows || finishing_; });
      end = published_;
      if (end == consumed) return;  // finishing, and nothing is left
    }
    consume_(consumed, end - consumed);
    consumed = end;
  }
}

}  // namespace framix::image

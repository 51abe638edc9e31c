#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace framix::image {

// Hands rows, as a producer finishes them, to a consumer on a second thread, so that work
// on the finished rows (averaging a view from them) overlaps the work that makes the next
// ones (decoding). Rows are announced in increasing order and each is handed over once.
// The worker is woken for kWakeRows rows at a time (and for the last ones at Finish), not
// for every row or two a decoder hands out: a wake-up costs more than averaging two rows.
// When the producer says how many rows it makes, the worker is woken for half of the rows
// still to come, and for kWakeRows only near the end: a wake-up is a system call on the
// producer's thread, and on a virtual machine an interrupt to the other core, tens of
// microseconds each (90 of them cost a 15 MP decode 1.5 ms); this way a photo takes a
// dozen, and what is left for Finish stays as small.
class RowPipeline {
 public:
  static constexpr int kWakeRows = 32;

  // consume(first, count) runs on the worker thread; it must not throw. rows, when known,
  // is how many rows will be published in all.
  explicit RowPipeline(std::function<void(int first, int count)> consume, int rows = 0);
  ~RowPipeline();  // waits for the rows announced so far
  RowPipeline(const RowPipeline&) = delete;
  RowPipeline& operator=(const RowPipeline&) = delete;

  // Rows below end are finished and will not change again.
  void Publish(int end);
  // Waits until every row below end has been consumed; end must have been published, and
  // a last stretch too short to wake the worker is consumed only at Finish. With a row
  // count that may be half the photo: a producer that waits for its rows uses none.
  void WaitConsumed(int end);
  // Waits until every published row has been consumed, and stops the worker.
  void Finish();

 private:
  void Run();
  // Whether the rows published beyond consumed are worth a wake-up; under mutex_.
  bool Due(int consumed) const;

  std::function<void(int, int)> consume_;
  const int rows_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable consumedChanged_;
  int published_ = 0;
  int consumed_ = 0;
  bool finishing_ = false;
  std::thread worker_;
};

}  // namespace framix::image

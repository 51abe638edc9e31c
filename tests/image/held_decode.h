#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "image/photo_load.h"

namespace framix::image::testing {

// A full decode held at a gate until the test opens it; then it decodes, or fails as told.
// While held it gives up as the real decode does when the load is cancelled.
struct HeldDecode {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  bool gaveUp = false;
  bool fail = false;  // once open: a broken scan instead of the pixels

  FullDecode StandIn() {
    return [this](JpegDecoder& decoder, Bitmap& photo, const JpegDecoder::RowSink& sink,
                  Orientation o, const std::atomic<bool>& cancelled) {
      {
        std::unique_lock lock(mutex);
        // The cancel flag has no condition variable of its own: looked at every millisecond.
        while (!open && !cancelled) changed.wait_for(lock, std::chrono::milliseconds(1));
        if (!open) {
          gaveUp = true;
          throw JpegError(JpegError::Reason::Cancelled, "cancelled");
        }
        if (fail) throw JpegError::Library(60);
      }
      DecodeFullPhoto(decoder, photo, sink, o, cancelled);
    };
  }
  void Open() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  bool GaveUp() {
    std::lock_guard lock(mutex);
    return gaveUp;
  }
};

}  // namespace framix::image::testing

#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/threads.h"

namespace framix::update::testing {

// Workers on threads of their own, and the test's thread in the GUI thread's part:
// Synchronize hands the call over to it and waits until it has run there, as the real
// call does, so a call a worker makes past Synchronize shows up on the wrong thread.
class GuiThreadStandIn final : public platform::Threads {
 public:
  ~GuiThreadStandIn() override {
    for (std::thread& worker : workers_) worker.join();
  }

  bool StartLowered(std::function<void()> body) override {
    std::lock_guard lock(mutex_);
    ++running_;
    workers_.emplace_back([this, body = std::move(body)] {
      try {
        body();
      } catch (...) {
      }
      std::lock_guard ended(mutex_);
      --running_;
      changed_.notify_all();
    });
    return true;
  }

  void Synchronize(const std::function<void()>& fn) override {
    Call call{&fn, nullptr, false};
    std::unique_lock lock(mutex_);
    calls_.push_back(&call);
    changed_.notify_all();
    changed_.wait(lock, [&] { return call.done; });
    if (call.error) std::rethrow_exception(call.error);
  }

  void Post(std::function<void()> fn) override {
    auto call = std::make_shared<std::function<void()>>(std::move(fn));
    StartLowered([this, call] { Synchronize(*call); });
  }

  // Plays the GUI thread until every worker has ended.
  void RunUntilWorkersEnd() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !calls_.empty() || running_ == 0; });
      if (calls_.empty()) return;
      Call* call = calls_.front();
      calls_.pop_front();
      lock.unlock();
      try {
        (*call->fn)();
      } catch (...) {
        call->error = std::current_exception();
      }
      lock.lock();
      call->done = true;
      changed_.notify_all();
    }
  }

 private:
  struct Call {
    const std::function<void()>* fn;
    std::exception_ptr error;
    bool done = false;
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Call*> calls_;
  int running_ = 0;
  std::vector<std::thread> workers_;
};

}  // namespace framix::update::testing

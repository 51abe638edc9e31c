#pragma once

#include <functional>

namespace framix::platform {

// Worker threads and the way back onto the GUI thread.
class Threads {
 public:
  virtual ~Threads() = default;
  // Runs `body` on a new thread one step below normal priority. Nothing waits for the
  // thread or stops it; it frees itself when the body returns, and the process may end
  // while it still runs. What the body throws ends it silently. False when no thread
  // could be made: the body is then destroyed without running.
  virtual bool StartLowered(std::function<void()> body) = 0;
  // Called from a worker: runs `fn` on the GUI thread and returns once it has, rethrowing
  // what `fn` threw. The GUI thread is the one that started the first worker. When the GUI
  // thread no longer handles messages the call never returns; the process end takes it.
  virtual void Synchronize(const std::function<void()>& fn) = 0;
  // Called from any thread: `fn` runs on the GUI thread the next time it takes messages,
  // and the caller goes on at once, so a GUI thread that waits for the caller cannot
  // deadlock with it. What `fn` throws is lost: it reports its own errors. The GUI thread
  // is the one that first asked for these services.
  virtual void Post(std::function<void()> fn) = 0;
};

}  // namespace framix::platform

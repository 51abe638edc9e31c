#pragma once

#include <functional>
#include <utility>

namespace framix::ui {

// Calls a handler if one is attached. The handler is copied first, so a handler that
// detaches or replaces itself keeps running to its end.
template <class Sig, class... Args>
void Fire(const std::function<Sig>& handler, Args&&... args) {
  if (!handler) return;
  auto running = handler;
  running(std::forward<Args>(args)...);
}

// Detaches a handler for the guard's lifetime and puts it back afterwards, also when the
// code in between throws: "detach, change, re-attach" in one line.
//   { ui::Detached off(TrackBar1.OnChange); TrackBar1.SetPosition(p); }
template <class Sig>
class Detached {
 public:
  explicit Detached(std::function<Sig>& slot) : slot_(slot), saved_(std::move(slot)) {
    slot_ = nullptr;
  }
  ~Detached() { slot_ = std::move(saved_); }
  Detached(const Detached&) = delete;
  Detached& operator=(const Detached&) = delete;

 private:
  std::function<Sig>& slot_;
  std::function<Sig> saved_;
};

}  // namespace framix::ui

#include "net/socket.h"

#include <mutex>

namespace framix::net {
namespace {

// Recursive: a failed shared_ptr construction releases the new stack while the lock is held.
std::recursive_mutex stackMutex;
std::weak_ptr<TSocketStack> currentStack;

}  // namespace

std::shared_ptr<TSocketStack> AcquireSocketStack() {
  std::lock_guard lock(stackMutex);
  if (auto stack = currentStack.lock()) return stack;
  // The last user releases the stack under the same lock, so a client starting on another
  // thread never sees Windows Sockets half torn down.
  std::shared_ptr<TSocketStack> stack(CreatePlatformSocketStack().release(), [](TSocketStack* s) {
    std::lock_guard releaseLock(stackMutex);
    delete s;
  });
  currentStack = stack;
  return stack;
}

}  // namespace framix::net

#include <windows.h>

#include <exception>
#include <memory>
#include <utility>

#include "platform/threads.h"

namespace framix::platform {
namespace {

constexpr UINT kRunCall = WM_APP + 1;
constexpr UINT kRunPosted = WM_APP + 2;

struct Call {
  const std::function<void()>* fn;
  std::exception_ptr error;
};

LRESULT CALLBACK CallWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kRunPosted) {
    std::unique_ptr<std::function<void()>> fn(reinterpret_cast<std::function<void()>*>(lp));
    try {
      (*fn)();
    } catch (...) {
      // A posted call reports its own errors; nothing may unwind through Windows.
    }
    return 0;
  }
  if (msg != kRunCall) return DefWindowProcW(window, msg, wp, lp);
  auto* call = reinterpret_cast<Call*>(lp);
  try {
    (*call->fn)();
  } catch (...) {
    call->error = std::current_exception();  // rethrown on the worker, not through Windows
  }
  return 0;
}

DWORD WINAPI RunBody(void* param) {
  auto* body = static_cast<std::function<void()>*>(param);
  try {
    (*body)();
  } catch (...) {
    // Workers end silently.
  }
  delete body;
  return 0;
}

// Synchronize sends a message to a message-only window that belongs to the GUI thread:
// a message sent to another thread's window runs when that thread next takes messages,
// and SendMessage blocks the worker until then. The window lives until the process ends,
// so a late worker never sends to a destroyed window.
class ThreadsImpl final : public Threads {
 public:
  // Made by the GUI thread, which asks for the services first.
  ThreadsImpl() { CreateCallWindow(); }

  bool StartLowered(std::function<void()> body) override {
    auto* owned = new std::function<void()>(std::move(body));
    HANDLE thread = CreateThread(nullptr, 0, RunBody, owned, CREATE_SUSPENDED, nullptr);
    if (!thread) {
      delete owned;
      return false;
    }
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(thread);
    CloseHandle(thread);
    return true;
  }

  void Synchronize(const std::function<void()>& fn) override {
    Call call{&fn, nullptr};
    if (!SendMessageW(callWindow_, kRunCall, 0, reinterpret_cast<LPARAM>(&call)) && !callWindow_)
      return;
    if (call.error) std::rethrow_exception(call.error);
  }

  void Post(std::function<void()> fn) override {
    auto owned = std::make_unique<std::function<void()>>(std::move(fn));
    // A queue that is full (10,000 messages) drops the call, as it would drop any message.
    if (PostMessageW(callWindow_, kRunPosted, 0, reinterpret_cast<LPARAM>(owned.get())))
      owned.release();
  }

 private:
  void CreateCallWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CallWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FramixGuiCalls";
    RegisterClassW(&wc);
    callWindow_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  wc.hInstance, nullptr);
  }

  HWND callWindow_ = nullptr;
};

}  // namespace

Threads& Win32Threads() {
  static ThreadsImpl threads;
  return threads;
}

}  // namespace framix::platform

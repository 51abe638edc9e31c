#pragma once

#include <windows.h>

namespace framix::platform {

// Owns a kernel handle and closes it. Both of the system's "no handle" values count as
// none: CreateFile gives INVALID_HANDLE_VALUE, OpenProcess a null handle.
class UniqueHandle {
 public:
  explicit UniqueHandle(HANDLE h) : h_(h) {}
  ~UniqueHandle() {
    if (valid()) CloseHandle(h_);
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }

 private:
  HANDLE h_;
};

}  // namespace framix::platform

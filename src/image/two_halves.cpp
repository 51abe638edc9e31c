/*
 * Runs rows over 0 .. count - 1. Rows middle .. count - 1 go to a spawned thread and 0 .. middle -
 * 1 run on the caller. If the thread cannot be created (std::system_error), the whole range runs
 * on the caller.
 */
#include "image/two_halves.h"

#include <exception>
#include <system_error>
#include <thread>

namespace framix::image {

void InTwoHalves(int count, bool worthIt, const std::function<void(int first, int end)>& rows) {
  const int middle = count / 2;
  std::exception_ptr lowerFailed;
  std::thread lower;
  if (worthIt && count >= 2 && std::thread::hardware_concurrency() >= 2) {
    try {
      lower = std::thread([&] {
        try {
          rows(middle, count);
        } catch (...) {
          lowerFailed = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
    }
  }
  if (!lower.joinable()) {
    rows(0, count);
    return;
  }
  try {
    rows(0, middle);
  } catch (...) {
    // Join before rethrowing, because destroying a std::thread that is still joinable calls
    // std::terminate.
    lower.join();
    throw;
  }
  lower.join();
  if (lowerFailed) std::rethrow_exception(lowerFailed);
}

}  // namespace framix::image

#pragma once

#include <functional>

namespace framix::image {

// rows(first, end) over rows 0 .. count - 1: when worth it and the machine has a second core,
// the lower half on a thread of its own, else all on this one (also when no thread is to be
// had). Each call of rows covers its own stretch, so one that keeps state (a row cache, sums)
// makes its own. What either half throws comes out here once both have ended. The caller's
// rows must be independent of one another: the result is the same either way.
void InTwoHalves(int count, bool worthIt, const std::function<void(int first, int end)>& rows);

}  // namespace framix::image

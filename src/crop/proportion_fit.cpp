#include "crop/proportion_fit.h"

#include <cmath>
#include <cstdlib>

namespace framix {
namespace {

// Ties to even, as the rest of the frame's arithmetic rounds.
int64_t RoundExtended(long double v) {
  return static_cast<int64_t>(std::nearbyintl(v));
}

}  // namespace

bool RequestedProportion::Holds() const {
  return Locked && std::isfinite(Width) && std::isfinite(Height) && Width > 0 && Height > 0;
}

void FitCornerToProportion(int32_t AnchorX, int32_t AnchorY, int32_t& OutX, int32_t& OutY,
                           int32_t PointerX, int32_t PointerY, double RequestedWidth,
                           double RequestedHeight, bool Locked) {
  const bool proportion = std::isfinite(RequestedWidth) && std::isfinite(RequestedHeight) &&
                          RequestedWidth > 0 && RequestedHeight > 0;
  if (!Locked || !proportion) {
    OutX = PointerX;
    OutY = PointerY;
    return;
  }
  const int64_t dy = std::llabs(int64_t{PointerY} - AnchorY);
  if (dy == 0) return;
  const int64_t dx = std::llabs(int64_t{PointerX} - AnchorX);
  // Both quotients and the side that follows in the x87 extended format, multiplying
  // before dividing, so a drag to the same pointer lands on the same pixels as the crops
  // users have already made at that proportion.
  const long double w = RequestedWidth, h = RequestedHeight;
  if (w / h >= static_cast<long double>(dx) / dy) {
    // The pointer rectangle is as wide as the proportion or narrower: the width leads.
    OutX = PointerX;
    const int64_t k = RoundExtended(dx * h / w);
    OutY = static_cast<int32_t>(AnchorY >= PointerY ? AnchorY - k : AnchorY + k);
  } else {
    OutY = PointerY;
    const int64_t k = RoundExtended(dy * w / h);
    OutX = static_cast<int32_t>(PointerX <= AnchorX ? AnchorX - k : AnchorX + k);
  }
}

}  // namespace framix

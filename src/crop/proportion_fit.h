#pragma once

#include <cstdint>

namespace framix {

// The proportion a draw or resize step holds the frame to: the requested output size's
// width and height in any one unit, and whether the lock is on.
struct RequestedProportion {
  double Width = 0, Height = 0;
  bool Locked = false;
  // Locked to a width and height both above 0; anything else leaves the frame free.
  bool Holds() const;
};

// Places the moving corner (OutX, OutY) of a frame whose other corner is the anchor, for a
// pointer at (PointerX, PointerY). Unlocked, the corner goes to the pointer. Locked, it
// goes to the corner of the largest rectangle of the proportion RequestedWidth :
// RequestedHeight that fits between anchor and pointer, growing towards the pointer; a
// pointer on the anchor's row leaves the corner where it was. A requested width or height
// that is not above 0 gives no proportion, and the step then acts as unlocked.
void FitCornerToProportion(int32_t AnchorX, int32_t AnchorY, int32_t& OutX, int32_t& OutY,
                           int32_t PointerX, int32_t PointerY, double RequestedWidth,
                           double RequestedHeight, bool Locked);

}  // namespace framix

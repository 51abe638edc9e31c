#pragma once

// Rectangles as a failing test shows them: their four edges, not their bytes.
#include <ostream>

#include "geometry/rectangles.h"

namespace framix::geometry {

inline void PrintTo(const ViewRectangle& r, std::ostream* os) {
  *os << "view (" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
inline void PrintTo(const PhotoRectangle& r, std::ostream* os) {
  *os << "photo (" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
inline void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "pixels (" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

}  // namespace framix::geometry

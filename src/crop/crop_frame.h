#pragma once

#include <cstdint>

namespace framix {

// The crop frame in paint-box pixels (corners, both included, not ordered while a drag
// runs) and in photo pixels (what the save cuts), and whether the user has drawn one.
struct CropFrame {
  struct ViewRectangle {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  struct PhotoRectangle {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  ViewRectangle ViewRect;
  PhotoRectangle PhotoRect;
  bool Exists = false;
};

}  // namespace framix

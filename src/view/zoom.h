#pragma once

#include <array>
#include <optional>

#include "geometry/view_transform.h"

namespace framix::view {

// The zoom slider's 32 levels; slider position 2 × i stands for level i and an odd
// position for a zoom between two levels. Four-digit decimals, not thirds and sixths.
inline constexpr std::array<double, 32> ZoomLevels = {
    0.0008, 0.001, 0.002,  0.003,  0.004, 0.005,  0.007, 0.01,   0.015, 0.02,   0.03,
    0.04,   0.05,  0.0625, 0.0833, 0.125, 0.1667, 0.25,  0.3333, 0.5,   0.6667, 1.0,
    2.0,    3.0,   4.0,    5.0,    6.0,   7.0,    8.0,   12.0,   16.0,  32.0};

inline constexpr double kMinZoom = ZoomLevels.front();
inline constexpr double kMaxZoom = ZoomLevels.back();
// The slider's last position: the last level's.
inline constexpr int kZoomSliderMax = 2 * (static_cast<int>(ZoomLevels.size()) - 1);

// Fits a W × H photo into the paint box: the view size, the zoom and a centred, unscrolled
// region. A photo so thin that one side would round to no pixel keeps one pixel.
void FitToBox(geometry::ViewTransform& t, int photoWidth, int photoHeight, int boxWidth,
              int boxHeight);

// Keeps the zoom and sizes the view for the box: the whole photo when it is smaller, the
// box when the photo is larger.
void SizeViewForBox(geometry::ViewTransform& t, int photoWidth, int photoHeight, int boxWidth,
                    int boxHeight);

// Centres a view smaller than the box.
void CenterViewInBox(geometry::ViewTransform& t, int boxWidth, int boxHeight);

// Keeps the visible region on the photo along one axis: clamps the centre and sets the
// origin (the photo coordinate at the view's edge). False when the whole extent is
// visible: then the region is centred on the photo and nothing scrolls.
bool ClampVisibleRegion(double photoExtent, int viewExtent, double zoom, double& center,
                        double& origin);

// The next level above (direction +1) or below (-1) a zoom, which may lie between levels
// or off them; nothing beyond the last level that way. A zoom within rounding of a level
// counts as that level.
std::optional<double> NextZoomLevel(double zoom, int direction);

// Where the slider shows a zoom: on a level (step 2) or on the odd position just below the
// next higher level (step 1). Above the last level, on the last level (step 2); below the
// first, on the first (step 1).
struct SliderPlacement {
  int position;
  int step;
};
SliderPlacement SliderPlacementFor(double zoom);

// Whether a zoom lies beyond the levels, as a fit of a very small or very large photo can:
// the slider cannot stand for it.
bool OutsideZoomLevels(double zoom);

}  // namespace framix::view

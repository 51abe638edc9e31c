#pragma once

#include <cstdint>

#include "crop/crop_drag.h"
#include "crop/crop_frame.h"
#include "crop/proportion_fit.h"
#include "geometry/rectangles.h"
#include "geometry/view_transform.h"

namespace framix {

// The crop frame and every change made to it: the mouse drag from press to release, and
// following the photo when the view zooms, scrolls or is laid out again. It reads no
// control: the view, the photo's size, the lock and the requested proportion come with
// each call.
class FrameEditor {
 public:
  CropFrame Frame;

  bool Dragging() const { return drag_.ButtonHeld; }
  // Whether the moves of the drag under way place a corner and so read the proportion.
  bool MoveFitsProportion() const { return drag_.StepFitsProportion(); }

  // The press of the left button (the rules are CropDrag's); the lock decides which
  // handles there are.
  void Press(const geometry::ViewTransform& view, geometry::PixelSize photo, bool locked, int32_t X,
             int32_t Y);
  // A move with the button held.
  void Move(int32_t X, int32_t Y, const RequestedProportion& proportion);
  // The release of any button: the frame's photo rectangle is taken from the view.
  void Release(const geometry::ViewTransform& view, geometry::PixelSize photo);

  // The view has been placed anew: the frame keeps its photo pixels and moves with them.
  void FollowView(const geometry::ViewTransform& view);
  // A new photo, or none: the frame belongs to the photo it was drawn on.
  void Clear() { Frame.Exists = false; }

 private:
  CropDrag drag_;
};

}  // namespace framix

#pragma once

#include <cstdint>

#include "crop/crop_frame.h"
#include "crop/frame_hit_test.h"
#include "crop/proportion_fit.h"
#include "geometry/rectangles.h"
#include "geometry/view_transform.h"

namespace framix {

// One drag of the crop frame from the press to the release: drawing a new frame (no handle,
// DrawingNew), moving it (no handle, not DrawingNew) or resizing it by a handle. The frame
// never leaves the photo's bounds as they were at the press.
struct CropDrag {
  bool ButtonHeld = false;
  bool DrawingNew = false;
  FrameHandle ActiveHandle = FrameHandle::None;
  int32_t LastX = 0, LastY = 0;    // reference point of a move
  int32_t GrabDX = 0, GrabDY = 0;  // pointer minus handle point at the press
  CropBounds Bounds;

  // An accepted press. A press that comes while a drag runs (another button with the left
  // one held) runs again on the current frame: a handle found replaces the active one, an
  // active handle or a pointer inside keeps the drag as it is, a pointer outside starts a
  // new frame. A new frame's first corner is the press point, brought into the bounds; its
  // other corner stays where it was until the first step.
  void Press(CropFrame& frame, const geometry::ViewTransform& view, geometry::PixelSize photo,
             bool locked, int32_t X, int32_t Y, int handleReach = kHandleReach);

  // Whether the steps of this drag place a corner and so read the requested proportion.
  bool StepFitsProportion() const { return ActiveHandle != FrameHandle::None || DrawingNew; }

  // One mouse move with the button held. Only draw and resize steps read the proportion.
  void Step(CropFrame::ViewRectangle& r, int32_t X, int32_t Y, const RequestedProportion& p);

  // The release of any button: an inverted frame is put in order, the drag ends, and the
  // frame's photo rectangle is taken from the view rectangle.
  void Release(CropFrame& frame, const geometry::ViewTransform& view, geometry::PixelSize photo);
  // The drag ends; the frame stays as it is.
  void End();

 private:
  void Resize(CropFrame::ViewRectangle& r, int32_t X, int32_t Y, const RequestedProportion& p);
  void Draw(CropFrame::ViewRectangle& r, int32_t X, int32_t Y, const RequestedProportion& p);
  void Move(CropFrame::ViewRectangle& r, int32_t X, int32_t Y);
};

}  // namespace framix

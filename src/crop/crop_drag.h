#pragma once

#include <cstdint>
#include <optional>

#include "crop/crop_frame.h"
#include "crop/frame_hit_test.h"
#include "crop/proportion_fit.h"
#include "geometry/rectangles.h"
#include "geometry/view_transform.h"

namespace framix {

// How far the pointer may stray from the press point, in view pixels at 96 DPI, before the
// press becomes a drag: a click with a trembling hand changes no frame. Half of the
// system's drag rectangle, as the frame is often drawn small.
inline constexpr int kDragThreshold = 2;

// One drag of the crop frame from the press to the release: drawing a new frame (no handle,
// DrawingNew), moving it (no handle, not DrawingNew) or resizing it by a handle. Each step
// gives the frame in whole photo pixels, worked out from the frame as the press found it and
// the pointer's way since, so it never leaves the photo, a move never changes its size, and
// with the lock on it always has the requested proportion (FitCornerToProportion). Nothing
// changes until the pointer has left the press point's zone: a click is no drag.
struct CropDrag {
  bool ButtonHeld = false;
  bool DrawingNew = false;
  FrameHandle ActiveHandle = FrameHandle::None;
  // The pointer has left the press point's zone, and the steps change the frame.
  bool Started = false;

  // An accepted press of the left button on the frame as it is; view and photo are taken as
  // they are now for the whole drag. A handle found starts a resize, the interior a move,
  // and a pointer outside (or no frame) a new frame whose first corner is the photo pixel
  // under the press point.
  void Press(const CropFrame& frame, const geometry::ViewTransform& view, geometry::PixelSize photo,
             bool locked, int32_t X, int32_t Y, int handleReach = kHandleReach,
             int dragThreshold = kDragThreshold);

  // Whether the steps of this drag place a corner and so read the requested proportion.
  bool StepFitsProportion() const { return ActiveHandle != FrameHandle::None || DrawingNew; }

  // One mouse move with the button held: the frame's pixels now, or nothing while the
  // pointer stays in the press point's zone. Only draw and resize steps read the proportion.
  // aboutCentre (Alt held): a handle resizes the frame symmetrically about its centre at the
  // press, the opposite corner or edge going the other way, as far as the photo lets the
  // nearer side go.
  std::optional<geometry::PixelRect> Step(int32_t X, int32_t Y, const RequestedProportion& p,
                                          bool aboutCentre = false);

  // The view and the photo the drag works on, as they were at the press.
  const geometry::ViewTransform& View() const { return view_; }
  geometry::PixelSize Photo() const { return photo_; }

  // The drag ends; the frame stays as its last step left it.
  void End();

 private:
  // The photo column and row under a view point, and the photo point a view movement from
  // the press reaches from a pixel, each kept on the photo.
  int64_t PixelX(double photoX) const;
  int64_t PixelY(double photoY) const;
  geometry::PixelRect Resize(int32_t X, int32_t Y, const RequestedProportion& p) const;
  geometry::PixelRect ResizeAboutCentre(int32_t X, int32_t Y, const RequestedProportion& p) const;
  geometry::PixelRect Move(int32_t X, int32_t Y) const;

  geometry::ViewTransform view_;
  geometry::PixelSize photo_;
  int32_t pressX_ = 0, pressY_ = 0;
  int dragThreshold_ = kDragThreshold;
  geometry::PixelRect atPress_;  // the frame as the press found it, in whole pixels
};

}  // namespace framix

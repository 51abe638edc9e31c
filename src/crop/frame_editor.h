#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "crop/block_grid.h"
#include "crop/crop_drag.h"
#include "crop/crop_frame.h"
#include "crop/proportion_fit.h"
#include "geometry/rectangles.h"
#include "geometry/view_transform.h"

namespace framix {

// The edge a keyboard resize moves; the frame's top left corner stays.
enum class FrameEdge { Right, Bottom };

// The crop frame and every change made to it: the mouse drag from press to release, the
// keyboard's moves, and following the photo when the view zooms, scrolls or is laid out
// again. It reads no control: the view, the photo's size, the lock and the requested
// proportion come with each call.
class FrameEditor {
 public:
  CropFrame Frame;
  // How far from a handle a press still takes it, and how far the pointer may stray
  // before a press becomes a drag, in view pixels: the 96-DPI values, scaled by the window
  // to its DPI so that the frame is as easy to handle on any screen.
  int HandleReach = kHandleReach;
  int DragThreshold = kDragThreshold;

  // The block grid a lossless save keeps to, or none. While there is one, every frame the
  // editor places has its left and top edges on it (GridSnap: a moved frame keeps its
  // size, any other its right and bottom edges), and the arrow keys move the frame by
  // whole blocks.
  const std::optional<BlockGrid>& Grid() const { return grid_; }
  // Sets the grid (or none) and puts a frame there is onto it at once; whether the frame
  // changed.
  bool SetGrid(const std::optional<BlockGrid>& grid, const RequestedProportion& proportion,
               const geometry::ViewTransform& view, geometry::PixelSize photo);

  bool Dragging() const { return drag_.ButtonHeld; }
  // Whether the moves of the drag under way place a corner and so read the proportion.
  bool MoveFitsProportion() const { return drag_.StepFitsProportion(); }

  // The press of the left button (the rules are CropDrag's); the lock decides which
  // handles there are. A press while a drag runs (another button with the left one held)
  // changes nothing: the drag goes on.
  void Press(const geometry::ViewTransform& view, geometry::PixelSize photo, bool locked, int32_t X,
             int32_t Y);
  // A move with the button held; whether the frame changed. aboutCentre (Alt held): a
  // handle resizes the frame about its centre (CropDrag::Step).
  bool Move(int32_t X, int32_t Y, const RequestedProportion& proportion, bool aboutCentre = false);
  // The release of any button ends the drag; the frame is what its last step made, and a
  // press that never became a drag leaves it as it was.
  void Release();
  // Escape: the frame as the press found it, and the drag ends. False without a drag.
  bool CancelDrag();

  // The keyboard's changes, in whole photo pixels, never while a drag runs. The frame is
  // first put on the pixels a save would cut (and onto the photo), then changed, so the
  // save follows the keys pixel for pixel; it never leaves the photo, and the view
  // rectangle is taken from the photo rectangle. Each returns whether the frame changed.
  // Moves the frame by dx, dy, as far as the photo lets it. Nothing without a frame.
  bool Nudge(int dx, int dy, const geometry::ViewTransform& view, geometry::PixelSize photo);
  // Moves the right or bottom edge by delta, keeping at least one pixel; when the
  // proportion holds, the other edge follows it, and the move stops where that edge would
  // leave the photo. Nothing without a frame.
  bool MoveEdge(FrameEdge edge, int delta, const RequestedProportion& proportion,
                const geometry::ViewTransform& view, geometry::PixelSize photo);
  // The frame typed in numbers (left, top, width, height in photo pixels): sides that do not
  // fit on the photo are cut to it (with the proportion holding, to the largest frame of
  // the proportion within them), then the frame is moved onto the photo. Nothing without a
  // photo or while a drag runs, or for a side below one pixel.
  bool PlaceTyped(const geometry::PixelRect& typed, const RequestedProportion& proportion,
                  const geometry::ViewTransform& view, geometry::PixelSize photo);
  // Portrait to landscape and back: the frame's width and height change places about its
  // centre. With the proportion holding (the proportion asked for after the swap), a frame
  // that would not fit on the photo turned becomes the largest frame of the proportion
  // that does; then it is moved onto the photo. Nothing without a frame.
  bool SwapOrientation(const RequestedProportion& proportion, const geometry::ViewTransform& view,
                       geometry::PixelSize photo);
  // The photo was turned or flipped: the frame goes with its pixels (turned, where they lie
  // on the photo now; acrossAxes when the turn exchanged width and height). With the
  // proportion holding, a frame turned across the axes keeps its own sides about its new
  // centre (the output's proportion stays), cut to the photo and moved onto it. Its history
  // starts anew: the frames before were on the photo as it was. Without a frame, none.
  void Turned(const std::optional<geometry::PixelRect>& turned, bool acrossAxes,
              const RequestedProportion& proportion, const geometry::ViewTransform& view,
              geometry::PixelSize photo);
  // The photo is shown straightened, turned by degrees (0: as it is) on a canvas of its own
  // size: from now on every frame covers only pixels of the turned photo (moved onto it the
  // least way, cut to its proportion where it fits nowhere), and Ctrl+A gives the largest
  // frame of the proportion (or of the photo's own) on it. A frame there is is moved onto
  // it at once, as a step of its history; whether it changed.
  bool SetStraighten(double degrees, const geometry::ViewTransform& view,
                     geometry::PixelSize photo);
  double Straighten() const { return straighten_; }
  // The whole photo; when the proportion holds, the largest frame of it, centred.
  bool FrameWholePhoto(const RequestedProportion& proportion, const geometry::ViewTransform& view,
                       geometry::PixelSize photo);

  // The requested proportion or the lock changed. With the proportion holding, a frame that
  // does not have it is fitted to it at once, in whole photo pixels: the largest frame of
  // the proportion inside the frame as the user last placed it (by the mouse or the keys),
  // around its centre, so a fit never shows more of the photo than the user framed. Fits
  // never build on one another, so typing a number digit by digit, or switching back and
  // forth, ends on the frame a single change would give. A frame that already has the
  // proportion, no frame, a drag under way or no proportion change nothing. Returns whether
  // the frame changed.
  bool FitToProportion(const RequestedProportion& proportion, const geometry::ViewTransform& view,
                       geometry::PixelSize photo);

  // The view has been placed anew: the frame keeps its photo pixels and moves with them.
  void FollowView(const geometry::ViewTransform& view, geometry::PixelSize photo);
  // A new photo, or none: the frame belongs to the photo it was drawn on, and the photo's
  // history of frames starts empty.
  void Clear();
  // A new photo with a frame from the start (one that travelled from the photo before):
  // its history starts with it.
  void Begin(const geometry::PhotoRectangle& placed, const geometry::ViewTransform& view,
             geometry::PixelSize photo);

  // The frame as it was before its last completed change on this photo (a drag, a key,
  // Ctrl+A, a fit to a proportion), as far back as the photo's history reaches
  // (kHistorySteps changes); Redo goes forward again until a new change. Never while a drag
  // runs. Whether the frame changed.
  bool Undo(const geometry::ViewTransform& view, geometry::PixelSize photo);
  bool Redo(const geometry::ViewTransform& view, geometry::PixelSize photo);
  static constexpr size_t kHistorySteps = 1000;

 private:
  // The pixels on the grid, if there is one.
  geometry::PixelRect Snapped(const geometry::PixelRect& r, GridSnap how,
                              const RequestedProportion& proportion,
                              geometry::PixelSize photo) const;
  std::optional<BlockGrid> grid_;
  // Puts the frame on these photo pixels; whether it moved.
  bool Place(const geometry::PhotoRectangle& placed, const geometry::ViewTransform& view,
             geometry::PixelSize photo);
  // Keeps the frame as it is now as the latest step of the history (a completed change).
  void Remember();
  bool PlaceAndRemember(const geometry::PhotoRectangle& placed, const geometry::ViewTransform& view,
                        geometry::PixelSize photo);
  // Puts the frame back to a step of the history.
  bool Restore(size_t step, const geometry::ViewTransform& view, geometry::PixelSize photo);

  CropDrag drag_;
  CropFrame atPress_;  // the frame as the drag's first press found it
  // The last fit to a proportion: the frame it started from and the one it made. While the
  // frame is still the one made, the next fit starts from the same place.
  struct Fit {
    geometry::PhotoRectangle From, Made;
  };
  std::optional<Fit> fitted_;
  // The frames this photo has had, the first as it came; at_ is the one shown.
  struct Step {
    bool exists = false;
    geometry::PhotoRectangle rect;
  };
  std::vector<Step> history_{Step{}};
  size_t at_ = 0;
  double straighten_ = 0;
};

}  // namespace framix

/*
 * Keeps one photo's crop frame and changes it by drag, arrow keys, typed sides, grid, straighten
 * angle and whole-photo or proportion commands, with an undo history. Edits work in whole photo
 * pixels, go through Snapped for the grid and Place for the straightened photo's bounds and the
 * view rectangle, and, when the frame changed, through Remember, which records a step. A drag runs
 * through CropDrag from Press to Release or CancelDrag, and while it runs most other edits return
 * false. Restore walks the history and puts the restored frame onto the current grid.
 */
#include "crop/frame_editor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "crop/turned_bounds.h"
#include "format/number_format.h"
#include "geometry/rect_mapping.h"

namespace framix {

namespace {

using geometry::PixelRect;

// How far a move by d goes before an edge at low or high passes 0 or last: never beyond,
// never backwards.
int64_t Reach(int64_t d, int64_t low, int64_t high, int64_t last) {
  // The move is clipped so the edge stops on the photo, and the inner max or min with 0 keeps a
  // clipped move from going backwards: d = -5 with low = 3 gives max(-5, -3) = -3, and d = 5 with
  // high = last gives 0.
  return d < 0 ? std::max(d, std::min<int64_t>(0, -low))
               : std::min(d, std::max<int64_t>(0, last - high));
}

bool PhotoUsable(geometry::PixelSize photo) {
  return photo.Width > 0 && photo.Height > 0;
}

FrameSides SidesOf(const PixelRect& r) {
  return {r.Width(), r.Height()};
}

// The frame moved the least way onto the photo, its sides at most the photo's.
PixelRect OntoPhoto(PixelRect r, geometry::PixelSize photo) {
  const int64_t width = std::min<int64_t>(r.Width(), photo.Width);
  const int64_t height = std::min<int64_t>(r.Height(), photo.Height);
  // Sides are cut to the photo first, so the clamp range is never negative: a 50-wide frame on a
  // 40-wide photo becomes 40 wide at Left 0.
  r.Left = std::clamp<int64_t>(r.Left, 0, photo.Width - width);
  r.Top = std::clamp<int64_t>(r.Top, 0, photo.Height - height);
  return {r.Left, r.Top, r.Left + width - 1, r.Top + height - 1};
}

// Sides cut to the photo; held to the proportion, the largest frame of it within them.
FrameSides FittingSides(FrameSides sides, const RequestedProportion& proportion,
                        geometry::PixelSize photo) {
  const FrameSides cut{std::min<int64_t>(sides.Width, photo.Width),
                       std::min<int64_t>(sides.Height, photo.Height)};
  // Unchanged sides that already have the proportion are kept as they are; otherwise LargestWithin
  // picks the frame inside the cut sides.
  if (!proportion.Holds() || (cut == sides && HasProportion(sides, proportion))) return cut;
  return LargestWithin(cut.Width, cut.Height, proportion);
}

}  // namespace

void FrameEditor::Press(const geometry::ViewTransform& view, geometry::PixelSize photo, bool locked,
                        int32_t X, int32_t Y) {
  // A second press during a drag, or any press on an empty photo, is ignored. atPress_ keeps the
  // whole frame, Exists included, for CancelDrag and for Release's test of whether anything
  // changed.
  if (Dragging() || !PhotoUsable(photo)) return;
  atPress_ = Frame;
  drag_.Press(Frame, view, photo, locked, X, Y, HandleReach, DragThreshold);
}

bool FrameEditor::Move(int32_t X, int32_t Y, const RequestedProportion& proportion,
                       bool aboutCentre) {
  const std::optional<PixelRect> step = drag_.Step(X, Y, proportion, aboutCentre);
  if (!step) return false;
  // Draw and resize steps keep their far edges so the grid does not undo the pointer's corner, and
  // they refit the proportion; a moved frame keeps its size as it snaps.
  const GridSnap how = drag_.StepFitsProportion() ? GridSnap::KeepFarEdges : GridSnap::KeepSize;
  return Place(Snapped(*step, how, proportion, drag_.Photo()).InPhoto(), drag_.View(),
               drag_.Photo());
}

void FrameEditor::Release() {
  if (!Dragging()) return;
  // Frame has already followed each step, so only a drag that left the press zone and ended on a
  // different frame adds a history step; a click adds none.
  const bool changed =
      drag_.Started && (Frame.Exists != atPress_.Exists || Frame.PhotoRect != atPress_.PhotoRect);
  drag_.End();
  if (changed) Remember();
}

bool FrameEditor::CancelDrag() {
  if (!Dragging()) return false;
  // Every step of the drag is undone at once, and nothing is remembered.
  Frame = atPress_;
  drag_.End();
  return true;
}

bool FrameEditor::SetGrid(const std::optional<BlockGrid>& grid,
                          const RequestedProportion& proportion,
                          const geometry::ViewTransform& view, geometry::PixelSize photo) {
  // The grid is stored even when no frame can be snapped now, so later edits and restores keep to
  // it; a true result means the snapped frame was recorded as a step.
  grid_ = grid;
  if (!grid_ || !Frame.Exists || Dragging() || !PhotoUsable(photo)) return false;
  return PlaceAndRemember(
      Snapped(FramePixels(Frame.PhotoRect, photo), GridSnap::KeepFarEdges, proportion, photo)
          .InPhoto(),
      view, photo);
}

PixelRect FrameEditor::Snapped(const PixelRect& r, GridSnap how,
                               const RequestedProportion& proportion,
                               geometry::PixelSize photo) const {
  return grid_ ? SnapToGrid(r, *grid_, how, proportion, photo) : r;
}

bool FrameEditor::Place(const geometry::PhotoRectangle& wanted, const geometry::ViewTransform& view,
                        geometry::PixelSize photo) {
  geometry::PhotoRectangle placed = wanted;
  // On a straightened photo every frame, whatever placed it, covers only the photo's pixels.
  if (straighten_ != 0 && PhotoUsable(photo)) {
    const TurnedPhoto turned{photo, straighten_};
    const PixelRect pixels = FramePixels(wanted, photo);
    if (!CoversOnlyPhoto(turned, pixels)) placed = OntoTurned(turned, pixels, {}).InPhoto();
  }
  // An unchanged frame returns false, so callers record no step and the view rectangle is left as
  // it is.
  if (Frame.Exists && Frame.PhotoRect == placed) return false;
  Frame.Exists = true;
  Frame.PhotoRect = placed;
  Frame.ViewRect = geometry::FrameRectToView(placed, view, photo);
  return true;
}

bool FrameEditor::SetStraighten(double degrees, const geometry::ViewTransform& view,
                                geometry::PixelSize photo) {
  // The angle is stored even with no frame, so the next frame placed keeps within the turned
  // photo; an existing frame is placed again and remembered if that moved it.
  if (degrees == straighten_) return false;
  straighten_ = degrees;
  if (!Frame.Exists || Dragging() || !PhotoUsable(photo)) return false;
  return PlaceAndRemember(Frame.PhotoRect, view, photo);
}

bool FrameEditor::Nudge(int dx, int dy, const geometry::ViewTransform& view,
                        geometry::PixelSize photo) {
  if (!Frame.Exists || Dragging() || !PhotoUsable(photo)) return false;
  PixelRect r = FramePixels(Frame.PhotoRect, photo);
  // On the grid the keys step by blocks; a step that would leave the photo is not taken.
  if (grid_) {
    // Each axis is checked on its own: with StepX 8 and dx 1 the frame goes 8 pixels right only if
    // its right edge stays on the photo, while a blocked vertical step still lets the horizontal
    // one happen.
    const int64_t bx = dx * grid_->StepX, by = dy * grid_->StepY;
    const bool fitsX = r.Left + bx >= grid_->Left && r.Right + bx <= photo.Width - 1;
    const bool fitsY = r.Top + by >= grid_->Top && r.Bottom + by <= photo.Height - 1;
    r.Left += fitsX ? bx : 0, r.Right += fitsX ? bx : 0;
    r.Top += fitsY ? by : 0, r.Bottom += fitsY ? by : 0;
    return PlaceAndRemember(Snapped(r, GridSnap::KeepSize, {}, photo).InPhoto(), view, photo);
  }
  // Off the grid the step is clipped at the photo's edge instead of refused: Left 2 and dx -5
  // moves the frame by -2.
  const int64_t mx = Reach(dx, r.Left, r.Right, photo.Width - 1);
  const int64_t my = Reach(dy, r.Top, r.Bottom, photo.Height - 1);
  r.Left += mx, r.Right += mx, r.Top += my, r.Bottom += my;
  return PlaceAndRemember(r.InPhoto(), view, photo);
}

bool FrameEditor::MoveEdge(FrameEdge edge, int delta, const RequestedProportion& proportion,
                           const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (!Frame.Exists || Dragging() || !PhotoUsable(photo)) return false;
  PixelRect r = FramePixels(Frame.PhotoRect, photo);
  // The moving edge leads; the other side follows when the proportion holds.
  const bool right = edge == FrameEdge::Right;
  // Any edge other than Right is handled as the bottom edge; the lead side grows or shrinks by
  // delta, and the follow side is the other one.
  const int64_t leadNow = right ? r.Right - r.Left + 1 : r.Bottom - r.Top + 1;
  const int64_t leadRoom = right ? photo.Width - r.Left : photo.Height - r.Top;
  const int64_t followRoom = right ? photo.Height - r.Top : photo.Width - r.Left;
  const double leadPart = right ? proportion.Width : proportion.Height;
  const double followPart = right ? proportion.Height : proportion.Width;

  // The lead side stays between one pixel and the room from its fixed edge to the photo's edge.
  int64_t lead = std::clamp<int64_t>(leadNow + delta, 1, leadRoom);
  int64_t follow = right ? r.Bottom - r.Top + 1 : r.Right - r.Left + 1;
  if (proportion.Holds()) {
    // With the proportion held, the lead side goes through LongestFitting with the follow side's
    // room, and the follow side is derived from it; if the derived side still does not fit,
    // nothing changes.
    lead = LongestFitting(lead, followRoom, leadPart, followPart);
    follow = FollowingSide(lead, leadPart, followPart);
    if (follow > followRoom) return false;  // no frame of the proportion fits here
  }
  // Never the other way: a frame out of proportion at the photo's edge does not shrink
  // when told to grow.
  if ((delta > 0 && lead <= leadNow) || (delta < 0 && lead >= leadNow)) return false;
  if (right) {
    r.Right = r.Left + lead - 1;
    r.Bottom = r.Top + follow - 1;
  } else {
    r.Bottom = r.Top + lead - 1;
    r.Right = r.Left + follow - 1;
  }
  return PlaceAndRemember(Snapped(r, GridSnap::KeepFarEdges, proportion, photo).InPhoto(), view,
                          photo);
}

bool FrameEditor::PlaceTyped(const PixelRect& typed, const RequestedProportion& proportion,
                             const geometry::ViewTransform& view, geometry::PixelSize photo) {
  // A typed frame with no pixels is refused; otherwise it keeps its typed top left while its sides
  // are cut and fitted, and OntoPhoto then shifts it onto the photo if it sticks out.
  if (Dragging() || !PhotoUsable(photo) || typed.Width() < 1 || typed.Height() < 1) return false;
  const FrameSides sides = FittingSides(SidesOf(typed), proportion, photo);
  const PixelRect r = OntoPhoto(
      {typed.Left, typed.Top, typed.Left + sides.Width - 1, typed.Top + sides.Height - 1}, photo);
  return PlaceAndRemember(Snapped(r, GridSnap::KeepSize, proportion, photo).InPhoto(), view, photo);
}

bool FrameEditor::SwapOrientation(const RequestedProportion& proportion,
                                  const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (!Frame.Exists || Dragging() || !PhotoUsable(photo)) return false;
  const PixelRect r = FramePixels(Frame.PhotoRect, photo);
  // Width and height are exchanged, fitted to the proportion and the photo, and centred where the
  // old frame was before being moved onto the photo.
  const FrameSides sides = FittingSides({r.Height(), r.Width()}, proportion, photo);
  return PlaceAndRemember(
      Snapped(OntoPhoto(Centred(r, sides), photo), GridSnap::KeepSize, proportion, photo).InPhoto(),
      view, photo);
}

void FrameEditor::Turned(const std::optional<PixelRect>& turned, bool acrossAxes,
                         const RequestedProportion& proportion, const geometry::ViewTransform& view,
                         geometry::PixelSize photo) {
  // With no turned frame or an empty photo the frame and its history are dropped.
  if (!turned || !PhotoUsable(photo)) {
    Clear();
    return;
  }
  PixelRect r = *turned;
  // A turn across axes exchanges a locked frame's sides so it keeps the requested proportion; the
  // frame then becomes the single step of a fresh history through Begin.
  if (acrossAxes && proportion.Holds())
    r = OntoPhoto(Centred(r, FittingSides({r.Height(), r.Width()}, proportion, photo)), photo);
  Begin(Snapped(r, GridSnap::KeepSize, proportion, photo).InPhoto(), view, photo);
}

bool FrameEditor::FrameWholePhoto(const RequestedProportion& proportion,
                                  const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (Dragging() || !PhotoUsable(photo)) return false;
  // On a grid, the whole of what the grid lets a frame take.
  if (straighten_ != 0)
    return PlaceAndRemember(LargestOnTurned({photo, straighten_}, proportion).InPhoto(), view,
                            photo);
  // Without a straighten angle, the whole photo begins at the grid's first lines, if there is a
  // grid.
  const PixelRect whole{grid_ ? grid_->Left : 0, grid_ ? grid_->Top : 0, photo.Width - 1,
                        photo.Height - 1};
  if (!proportion.Holds()) return PlaceAndRemember(whole.InPhoto(), view, photo);
  return PlaceAndRemember(
      Snapped(LargestCentred(whole, proportion), GridSnap::KeepFarEdges, proportion, photo)
          .InPhoto(),
      view, photo);
}

bool FrameEditor::FitToProportion(const RequestedProportion& proportion,
                                  const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (!Frame.Exists || Dragging() || !PhotoUsable(photo) || !proportion.Holds()) return false;
  if (HasProportion(SidesOf(FramePixels(Frame.PhotoRect, photo)), proportion)) return false;
  // fitted_ pairs the frame a fit started from with the one it made; while the frame is still the
  // one made, a new fit starts from the earlier frame, so fitting again with another proportion
  // does not shrink an already fitted frame.
  const geometry::PhotoRectangle from =
      fitted_ && fitted_->Made == Frame.PhotoRect ? fitted_->From : Frame.PhotoRect;
  const PixelRect start = FramePixels(from, photo);
  const PixelRect made =
      Snapped(HasProportion(SidesOf(start), proportion) ? start : LargestCentred(start, proportion),
              GridSnap::KeepFarEdges, proportion, photo);
  fitted_ = Fit{from, made.InPhoto()};
  // fitted_ is kept even when the fit leaves the frame as it was.
  if (Frame.PhotoRect == fitted_->Made) return false;
  Frame.PhotoRect = fitted_->Made;
  Frame.ViewRect = geometry::FrameRectToView(Frame.PhotoRect, view, photo);
  Remember();
  return true;
}

void FrameEditor::Clear() {
  Frame.Exists = false;
  fitted_.reset();
  // The history shrinks to one default Step and the position goes back to it.
  history_.assign(1, Step{});
  at_ = 0;
}

void FrameEditor::Begin(const geometry::PhotoRectangle& placed, const geometry::ViewTransform& view,
                        geometry::PixelSize photo) {
  // Begin clears and places the frame, then replaces the history so the frame is its first step,
  // leaving nothing to undo.
  Clear();
  Place(placed, view, photo);
  history_.assign(1, Step{true, Frame.PhotoRect});
}

bool FrameEditor::PlaceAndRemember(const geometry::PhotoRectangle& placed,
                                   const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (!Place(placed, view, photo)) return false;
  Remember();
  return true;
}

void FrameEditor::Remember() {
  // Redo steps past at_ are dropped before the new step; at_ = 2 in a history of 5 leaves 3, then
  // 4 after the push. The oldest step goes once there are more than kHistorySteps + 1.
  history_.resize(at_ + 1);
  history_.push_back({Frame.Exists, Frame.PhotoRect});
  if (history_.size() > kHistorySteps + 1) history_.erase(history_.begin());
  at_ = history_.size() - 1;
}

bool FrameEditor::Restore(size_t step, const geometry::ViewTransform& view,
                          geometry::PixelSize photo) {
  // The position moves even when the frame does not change. A step without a frame only clears
  // Exists and reports whether a frame was showing, leaving the rectangles as they were.
  at_ = step;
  fitted_.reset();  // the frame restored is the one the next fit starts from
  const Step& s = history_[step];
  if (!s.exists) {
    const bool had = Frame.Exists;
    Frame.Exists = false;
    return had;
  }
  // A frame from before "Lossless" was chosen goes onto the grid as it comes back.
  if (!grid_ || !PhotoUsable(photo)) return Place(s.rect, view, photo);
  return Place(Snapped(FramePixels(s.rect, photo), GridSnap::KeepFarEdges, {}, photo).InPhoto(),
               view, photo);
}

bool FrameEditor::Undo(const geometry::ViewTransform& view, geometry::PixelSize photo) {
  // Both refuse during a drag and at the ends of the history.
  if (Dragging() || at_ == 0) return false;
  return Restore(at_ - 1, view, photo);
}

bool FrameEditor::Redo(const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (Dragging() || at_ + 1 >= history_.size()) return false;
  return Restore(at_ + 1, view, photo);
}

void FrameEditor::FollowView(const geometry::ViewTransform& view, geometry::PixelSize photo) {
  // After a zoom or scroll, the view rectangle is worked out again from the unchanged photo
  // rectangle.
  if (Frame.Exists) Frame.ViewRect = geometry::FrameRectToView(Frame.PhotoRect, view, photo);
}

}  // namespace framix

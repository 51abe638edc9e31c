#include "crop/frame_editor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "format/number_format.h"
#include "geometry/rect_mapping.h"

namespace framix {

namespace {

// Columns and rows of the photo, both edges included, in order.
struct PixelRect {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;

  geometry::PhotoRectangle InPhoto() const {
    return {static_cast<double>(Left), static_cast<double>(Top), static_cast<double>(Right),
            static_cast<double>(Bottom)};
  }
};

// The pixels a save cuts for the rectangle (each edge rounded as it rounds them), kept on
// the photo.
PixelRect SavedPixels(const geometry::PhotoRectangle& r, geometry::PixelSize photo) {
  PixelRect p{format::Round(r.Left), format::Round(r.Top), format::Round(r.Right),
              format::Round(r.Bottom)};
  if (p.Right < p.Left) std::swap(p.Left, p.Right);
  if (p.Bottom < p.Top) std::swap(p.Top, p.Bottom);
  const int64_t lastX = photo.Width - 1, lastY = photo.Height - 1;
  p.Left = std::clamp<int64_t>(p.Left, 0, lastX);
  p.Right = std::clamp<int64_t>(p.Right, 0, lastX);
  p.Top = std::clamp<int64_t>(p.Top, 0, lastY);
  p.Bottom = std::clamp<int64_t>(p.Bottom, 0, lastY);
  return p;
}

// How far a move by d goes before an edge at low or high passes 0 or last: never beyond,
// never backwards.
int64_t Reach(int64_t d, int64_t low, int64_t high, int64_t last) {
  return d < 0 ? std::max(d, std::min<int64_t>(0, -low))
               : std::min(d, std::max<int64_t>(0, last - high));
}

// The side that follows a leading side of `lead` pixels at leadPart : followPart, at least
// one pixel, rounded as the mouse's fit rounds.
int64_t Following(int64_t lead, double leadPart, double followPart) {
  return std::max<int64_t>(1, format::Round(static_cast<double>(lead) * followPart / leadPart));
}

// The longest leading side, up to want, whose following side fits in room; the following
// side grows with the leading one, so the search steps down from an estimate.
int64_t LongestFitting(int64_t want, int64_t room, double leadPart, double followPart) {
  int64_t lead = std::max<int64_t>(1, want);
  const double estimate = (static_cast<double>(room) + 0.5) * leadPart / followPart;
  if (estimate < static_cast<double>(lead))
    lead = std::max<int64_t>(1, static_cast<int64_t>(estimate));
  while (lead > 1 && Following(lead, leadPart, followPart) > room) --lead;
  return lead;
}

bool PhotoUsable(geometry::PixelSize photo) {
  return photo.Width > 0 && photo.Height > 0;
}

// Whether the pixels have the proportion, as a fit of either side would round the other.
bool HasProportion(const PixelRect& r, const RequestedProportion& p) {
  const int64_t width = r.Right - r.Left + 1, height = r.Bottom - r.Top + 1;
  return Following(width, p.Width, p.Height) == height ||
         Following(height, p.Height, p.Width) == width;
}

// The frame of the proportion with the area of `from`, around its centre, made smaller where
// the photo's edges come nearer the centre than half a side. The longer side of the
// proportion leads, so the other one is rounded by the smaller share.
PixelRect FitAround(const PixelRect& from, const RequestedProportion& p,
                    geometry::PixelSize photo) {
  // Twice the centre, so that it stays whole between two pixels, and the room either way.
  const int64_t centreX2 = from.Left + from.Right + 1, centreY2 = from.Top + from.Bottom + 1;
  const int64_t roomX = std::min<int64_t>(centreX2, 2 * int64_t{photo.Width} - centreX2);
  const int64_t roomY = std::min<int64_t>(centreY2, 2 * int64_t{photo.Height} - centreY2);
  const bool widthLeads = p.Width >= p.Height;
  const double leadPart = widthLeads ? p.Width : p.Height;
  const double followPart = widthLeads ? p.Height : p.Width;
  const int64_t leadRoom = std::max<int64_t>(1, widthLeads ? roomX : roomY);
  const int64_t followRoom = std::max<int64_t>(1, widthLeads ? roomY : roomX);

  const double area = static_cast<double>(from.Right - from.Left + 1) *
                      static_cast<double>(from.Bottom - from.Top + 1);
  const int64_t want =
      std::clamp<int64_t>(format::Round(std::sqrt(area * leadPart / followPart)), 1, leadRoom);
  const int64_t lead = LongestFitting(want, followRoom, leadPart, followPart);
  const int64_t follow = Following(lead, leadPart, followPart);
  const int64_t width = widthLeads ? lead : follow, height = widthLeads ? follow : lead;
  // Half a pixel off the centre where the parities differ, towards the top left; within the
  // room, so on the photo.
  const int64_t left = (centreX2 - width) / 2, top = (centreY2 - height) / 2;
  return {left, top, left + width - 1, top + height - 1};
}

}  // namespace

void FrameEditor::Press(const geometry::ViewTransform& view, geometry::PixelSize photo, bool locked,
                        int32_t X, int32_t Y) {
  // A second button pressed during the drag continues it: Escape still goes back to the
  // frame before the first.
  if (!Dragging()) atPress_ = Frame;
  drag_.Press(Frame, view, photo, locked, X, Y, HandleReach);
}

void FrameEditor::Move(int32_t X, int32_t Y, const RequestedProportion& proportion) {
  drag_.Step(Frame.ViewRect, X, Y, proportion);
}

bool FrameEditor::MovedSincePress() const {
  return Frame.Exists != atPress_.Exists || Frame.ViewRect != atPress_.ViewRect;
}

void FrameEditor::Release(const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (!Dragging()) return;
  if (!MovedSincePress()) {
    drag_.End();
    return;
  }
  drag_.Release(Frame, view, photo);
}

bool FrameEditor::CancelDrag() {
  if (!Dragging()) return false;
  Frame = atPress_;
  drag_.End();
  return true;
}

bool FrameEditor::Place(const geometry::PhotoRectangle& placed,
                        const geometry::ViewTransform& view) {
  if (Frame.Exists && Frame.PhotoRect == placed) return false;
  Frame.Exists = true;
  Frame.PhotoRect = placed;
  Frame.ViewRect = geometry::PhotoRectToView(placed, view);
  return true;
}

bool FrameEditor::Nudge(int dx, int dy, const geometry::ViewTransform& view,
                        geometry::PixelSize photo) {
  if (!Frame.Exists || Dragging() || !PhotoUsable(photo)) return false;
  PixelRect r = SavedPixels(Frame.PhotoRect, photo);
  const int64_t mx = Reach(dx, r.Left, r.Right, photo.Width - 1);
  const int64_t my = Reach(dy, r.Top, r.Bottom, photo.Height - 1);
  r.Left += mx, r.Right += mx, r.Top += my, r.Bottom += my;
  return Place(r.InPhoto(), view);
}

bool FrameEditor::MoveEdge(FrameEdge edge, int delta, const RequestedProportion& proportion,
                           const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (!Frame.Exists || Dragging() || !PhotoUsable(photo)) return false;
  PixelRect r = SavedPixels(Frame.PhotoRect, photo);
  // The moving edge leads; the other side follows when the proportion holds.
  const bool right = edge == FrameEdge::Right;
  const int64_t leadNow = right ? r.Right - r.Left + 1 : r.Bottom - r.Top + 1;
  const int64_t leadRoom = right ? photo.Width - r.Left : photo.Height - r.Top;
  const int64_t followRoom = right ? photo.Height - r.Top : photo.Width - r.Left;
  const double leadPart = right ? proportion.Width : proportion.Height;
  const double followPart = right ? proportion.Height : proportion.Width;

  int64_t lead = std::clamp<int64_t>(leadNow + delta, 1, leadRoom);
  int64_t follow = right ? r.Bottom - r.Top + 1 : r.Right - r.Left + 1;
  if (proportion.Holds()) {
    lead = LongestFitting(lead, followRoom, leadPart, followPart);
    follow = Following(lead, leadPart, followPart);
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
  return Place(r.InPhoto(), view);
}

bool FrameEditor::FrameWholePhoto(const RequestedProportion& proportion,
                                  const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (Dragging() || !PhotoUsable(photo)) return false;
  int64_t width = photo.Width, height = photo.Height;
  if (proportion.Holds()) {
    width = LongestFitting(photo.Width, photo.Height, proportion.Width, proportion.Height);
    height = Following(width, proportion.Width, proportion.Height);
    if (height > photo.Height) {
      // So thin a proportion that even one column is too tall: the height leads.
      height = LongestFitting(photo.Height, photo.Width, proportion.Height, proportion.Width);
      width = Following(height, proportion.Height, proportion.Width);
    }
  }
  const int64_t left = (photo.Width - width) / 2, top = (photo.Height - height) / 2;
  return Place(PixelRect{left, top, left + width - 1, top + height - 1}.InPhoto(), view);
}

bool FrameEditor::FitToProportion(const RequestedProportion& proportion,
                                  const geometry::ViewTransform& view, geometry::PixelSize photo) {
  if (!Frame.Exists || Dragging() || !PhotoUsable(photo) || !proportion.Holds()) return false;
  if (HasProportion(SavedPixels(Frame.PhotoRect, photo), proportion)) return false;
  const geometry::PhotoRectangle from =
      fitted_ && fitted_->Made == Frame.PhotoRect ? fitted_->From : Frame.PhotoRect;
  const PixelRect start = SavedPixels(from, photo);
  const PixelRect made =
      HasProportion(start, proportion) ? start : FitAround(start, proportion, photo);
  fitted_ = Fit{from, made.InPhoto()};
  if (Frame.PhotoRect == fitted_->Made) return false;
  Frame.PhotoRect = fitted_->Made;
  Frame.ViewRect = geometry::PhotoRectToView(Frame.PhotoRect, view);
  return true;
}

geometry::PhotoRectangle FrameEditor::PhotoRectNow(const geometry::ViewTransform& view,
                                                   geometry::PixelSize photo) const {
  if (!Dragging() || !MovedSincePress()) return Frame.PhotoRect;
  geometry::ViewRectangle r = Frame.ViewRect;
  if (r.Right < r.Left) std::swap(r.Left, r.Right);
  if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  return geometry::ViewRectToPhoto(r, view, photo);
}

void FrameEditor::FollowView(const geometry::ViewTransform& view) {
  if (Frame.Exists) Frame.ViewRect = geometry::PhotoRectToView(Frame.PhotoRect, view);
}

}  // namespace framix

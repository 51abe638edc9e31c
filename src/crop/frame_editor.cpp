#include "crop/frame_editor.h"

#include "geometry/rect_mapping.h"

namespace framix {

void FrameEditor::Press(const geometry::ViewTransform& view, geometry::PixelSize photo, bool locked,
                        int32_t X, int32_t Y) {
  drag_.Press(Frame, view, photo, locked, X, Y);
}

void FrameEditor::Move(int32_t X, int32_t Y, const RequestedProportion& proportion) {
  drag_.Step(Frame.ViewRect, X, Y, proportion);
}

void FrameEditor::Release(const geometry::ViewTransform& view, geometry::PixelSize photo) {
  drag_.Release(Frame, view, photo);
}

void FrameEditor::FollowView(const geometry::ViewTransform& view) {
  if (Frame.Exists) Frame.ViewRect = geometry::PhotoRectToView(Frame.PhotoRect, view);
}

}  // namespace framix

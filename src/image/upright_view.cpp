/*
 * Builds an upright fitted view by averaging stored rows as they arrive. For a photo stored
 * upright, the area resampler writes straight into the view. Otherwise it averages into
 * storedView_, which Finish then turns into the view. Callers feed rows through AddStoredRows and
 * then call Finish once.
 */
#include "image/upright_view.h"

namespace framix::image {

StreamingUprightView::StreamingUprightView(SourceRect uprightRect, Orientation o, int storedWidth,
                                           int storedHeight, Bitmap& view)
    : orientation_(o), view_(view) {
  if (o == Orientation::Normal) {
    resampler_ =
        std::make_unique<StreamingAreaResampler>(uprightRect, storedWidth, storedHeight, view);
    return;
  }
  const bool swap = SwapsAxes(o);
  // The stored view has the view's size, with the two sides exchanged when the orientation swaps
  // axes: a 40 x 30 view gets a 30 x 40 stored view.
  storedView_.Reset(swap ? view.Height() : view.Width(), swap ? view.Width() : view.Height());
  resampler_ = std::make_unique<StreamingAreaResampler>(
      StoredRect(o, uprightRect, storedWidth, storedHeight), storedWidth, storedHeight,
      storedView_);
}

void StreamingUprightView::AddStoredRows(int first, int count, const uint8_t* rows, size_t stride) {
  for (int i = 0; i < count; ++i) resampler_->AddRow(first + i, rows + stride * size_t(i));
}

bool StreamingUprightView::Finish() {
  // An incomplete view is never turned.
  if (!resampler_->Complete()) return false;
  if (orientation_ != Orientation::Normal) {
    UprightWriter(view_, orientation_, storedView_.Width(), storedView_.Height())
        .Place(0, storedView_.Height(), storedView_.Data(), storedView_.Stride());
  }
  return true;
}

}  // namespace framix::image

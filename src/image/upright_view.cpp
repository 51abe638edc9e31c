#include "image/upright_view.h"

#include <algorithm>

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
  storedView_.Reset(swap ? view.Height() : view.Width(), swap ? view.Width() : view.Height());
  resampler_ = std::make_unique<StreamingAreaResampler>(
      StoredRect(o, uprightRect, storedWidth, storedHeight), storedWidth, storedHeight,
      storedView_);
}

void StreamingUprightView::AddStoredRows(int first, int count, const uint8_t* rows, size_t stride) {
  for (int i = 0; i < count; ++i) resampler_->AddRow(first + i, rows + stride * size_t(i));
}

bool StreamingUprightView::Finish() {
  if (!resampler_->Complete()) return false;
  if (orientation_ != Orientation::Normal) {
    Bitmap turned;
    OrientBitmap(storedView_, orientation_, turned);
    for (int y = 0; y < view_.Height(); ++y)
      std::copy_n(turned.Row(y), size_t(view_.Width()) * 3, view_.Row(y));
  }
  return true;
}

}  // namespace framix::image

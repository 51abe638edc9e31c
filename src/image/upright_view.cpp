#include "image/upright_view.h"

#include <algorithm>

namespace framix::image {

namespace {
constexpr int kRowsAtOnce = 16;
}

StreamingUprightView::StreamingUprightView(SourceRect uprightRect, Orientation o, int storedWidth,
                                           int storedHeight, Bitmap& view)
    : orientation_(o), storedWidth_(storedWidth), storedHeight_(storedHeight), view_(view) {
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
  rows_.resize(size_t(storedWidth) * 3 * kRowsAtOnce);
}

void StreamingUprightView::AddStoredRows(const uint8_t* upright, size_t uprightStride, int first,
                                         int count) {
  if (orientation_ == Orientation::Normal) {
    for (int y = first; y < first + count; ++y)
      resampler_->AddRow(y, upright + uprightStride * size_t(y));
    return;
  }
  const size_t rowBytes = size_t(storedWidth_) * 3;
  for (int y = first; y < first + count; y += kRowsAtOnce) {
    const int n = std::min(kRowsAtOnce, first + count - y);
    ReadStoredRows(upright, uprightStride, orientation_, storedWidth_, storedHeight_, y, n,
                   rows_.data(), rowBytes);
    for (int i = 0; i < n; ++i) resampler_->AddRow(y + i, rows_.data() + rowBytes * size_t(i));
  }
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

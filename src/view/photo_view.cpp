#include "view/photo_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "format/number_format.h"
#include "image/jpeg_decoder.h"
#include "image/overlay.h"
#include "image/resample.h"
#include "image/turned_resample.h"
#include "image/upright_view.h"
#include "ui/application.h"
#include "ui/event.h"
#include "view/scrolling.h"
#include "view/zoom.h"

namespace framix::view {

// The canvas beyond a straightened photo's edges: a dark grey, told apart from black skies.
constexpr uint8_t kTurnedBackground = 0x40;

using format::Round;

namespace {

// Sizes at 96 DPI, which the view scales to its window's: a handle is drawn from -3 to +3
// about its point (7 x 7), with the outline's pen of 1 pixel.
constexpr int kHandleHalf = 3;
constexpr int kPenWidth = 1;
// Room the resize handler leaves beside and below the paint box for the scroll bars.
constexpr int kScrollBarRoom = 17;
// A scroll bar's maximum is its length less this: its two arrows and one pixel.
constexpr int kScrollBarArrows = 35;
// What a notch of the wheel scrolls, as a share of the visible part of the photo.
constexpr double kWheelScrollShare = 0.1;

// Clears a flag however the scope is left.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

// The photo rectangle the view bitmap shows.
image::SourceRect RenderedRect(const geometry::ViewTransform& t) {
  const auto source = t.Source();
  return {static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
          static_cast<int>(source.height)};
}

}  // namespace

PhotoView::PhotoView(PhotoViewControls controls, platform::Threads& threads)
    : Loader(threads, [this](const std::function<void()>& call) { c_.form.App().Dispatch(call); }),
      c_(controls) {
  Loader.OnStarting = [this] {
    PhotoLoaded = false;
    PhotoIncomplete = false;
    previewBitmap_.Release();
  };
  Loader.OnPicture = [this](std::optional<PhotoLoader::Incoming> first, image::Bitmap picture) {
    ShowPicture(std::move(first), std::move(picture));
  };
  Loader.OnPhoto = [this](std::optional<PhotoLoader::Incoming> first, image::DecodedPhoto photo) {
    ShowFullPhoto(std::move(first), std::move(photo));
  };
  Loader.OnFailed = [this](const std::string& path, std::exception_ptr error) {
    LoadFailed(path, error);
  };
}

bool PhotoView::LoadPhoto(const std::string& path) {
  const auto fit = [this](geometry::PixelSize upright, bool streamable) {
    return FitAfterLoad(upright, streamable);
  };
  try {
    // From the header on, the new photo replaces the one before: the photo before stays on
    // screen, inert, until the new one has a picture.
    composed_.valid = false;  // the load may take the view's pixels for its own
    Loader.Start(path, fit, PhotoBitmap, ViewBitmap);
  } catch (const image::JpegError& e) {
    // Refused by the file or its header: the photo being worked on stays as it is.
    TellLoadFailed(path, e);
    return false;
  } catch (...) {
    // No thread for the decode: nothing will come of this load.
    ClearPhoto();
    throw;
  }
  return true;
}

void PhotoView::Prefetch(const std::string& path) {
  Loader.Prefetch(path, [this](geometry::PixelSize upright, bool streamable) {
    return FitAfterLoad(upright, streamable);
  });
}

void PhotoView::TellLoadFailed(const std::string& path, const image::JpegError& error) {
  if (!OnLoadFailed) throw error;
  OnLoadFailed(path, error);
}

void PhotoView::FinishLoad() {
  Loader.Finish();
}

void PhotoView::LoadFailed(const std::string& path, std::exception_ptr error) {
  // A file that fails while its pixels are decoded leaves no photo: the view is cleared
  // with it, and the user hears why.
  ClearPhoto();
  try {
    std::rethrow_exception(error);
  } catch (const image::JpegError& e) {
    TellLoadFailed(path, e);
  }
}

void PhotoView::ShowPicture(std::optional<PhotoLoader::Incoming> first, image::Bitmap picture) {
  previewBitmap_ = std::move(picture);
  if (first) {
    ShowIncoming(std::move(*first), std::nullopt);
  } else if (!ViewBitmap.Empty()) {
    RenderView(std::nullopt);
    Compose();
    RepaintView(Backdrop::Keep);
  }
}

void PhotoView::ShowFullPhoto(std::optional<PhotoLoader::Incoming> first,
                              image::DecodedPhoto decoded) {
  PhotoBitmap = std::move(decoded.photo);
  PhotoIncomplete = decoded.endedEarly;
  turnSource_.Release();
  previewBitmap_.Release();
  if (first) {
    ShowIncoming(std::move(*first), std::move(decoded.fit));
  } else if (!ViewBitmap.Empty()) {
    // The view stays where the user took it on the picture, and a frame being dragged
    // stays in hand: only the pixels change.
    RenderView(std::move(decoded.fit));
    Compose();
    RepaintView(Backdrop::Keep);
  }
  ui::Fire(OnPhotoComplete);
}

void PhotoView::TurnPhoto(image::Orientation o) {
  if (PhotoBitmap.Empty()) return;
  image::Bitmap turned;
  image::OrientBitmap(PhotoBitmap, o, turned);
  PhotoBitmap = std::move(turned);
  photoSize_ = {PhotoBitmap.Width(), PhotoBitmap.Height()};
  turnSource_.Release();
  // A copy of the view made with the load is of the photo as it was: its buffer goes back.
  if (viewCopy_.Capacity() > 0) Loader.KeepCopyBuffer(std::move(viewCopy_));
  composed_.valid = false;
  ShowPhotoSize();
  ApplyZoom(ZoomChoice::FitToBox);
  RepaintView(Backdrop::Clear);
}

void PhotoView::ShowPhotoSize() {
  c_.StatusBar1.SetPanelText(
      0, " " + std::to_string(PhotoWidth()) + "x" + std::to_string(PhotoHeight()));
}

void PhotoView::SetStraighten(double degrees) {
  if (PhotoBitmap.Empty() || degrees == straighten_) return;
  const double before = straighten_;
  straighten_ = degrees;
  try {
    BuildView();
  } catch (...) {
    // Without memory for the view the photo keeps the angle it is shown at.
    straighten_ = before;
    throw;
  }
  RepaintView(Backdrop::Keep);
}

void PhotoView::RenderTurnedView(const image::SourceRect& rect) {
  // Twice the view's resolution, averaged from the photo, keeps a small view smooth; at
  // larger zooms the photo itself is sampled (a grey photo through a colour copy).
  const double scale = std::min(1.0, 2 * Transform.Zoom);
  const bool own = scale == 1.0 && PhotoBitmap.Format() == image::PixelFormat::Bgr24;
  if (!own && (turnSourceScale_ != scale || turnSource_.Empty())) {
    const int w = std::max(1, int(std::lround(PhotoBitmap.Width() * scale)));
    const int h = std::max(1, int(std::lround(PhotoBitmap.Height() * scale)));
    turnSource_.Reset(w, h, image::PixelFormat::Bgr24);
    image::AreaResample(PhotoBitmap, {0, 0, PhotoBitmap.Width(), PhotoBitmap.Height()},
                        turnSource_);
    turnSourceScale_ = scale;
  }
  const image::Bitmap& source = own ? PhotoBitmap : turnSource_;
  const double k = own ? 1.0 : double(source.Width()) / PhotoBitmap.Width();
  image::RenderTurnedView(source, k, PhotoBitmap.Width(), PhotoBitmap.Height(), straighten_, rect,
                          ViewBitmap, kTurnedBackground);
}

void PhotoView::ShowIncoming(PhotoLoader::Incoming incoming,
                             std::optional<image::FitView> prepared) {
  if (!captionShowsPhoto_) idleCaption_ = c_.form.Caption();
  // Nothing of the photo before may stay, even where no view can be built (a minimised
  // window builds it at the next resize).
  ViewBitmap.Clear();
  ComposedBitmap.Clear();
  composed_.valid = false;
  straighten_ = 0;
  turnSource_.Release();
  PhotoLoaded = true;
  PhotoPath = std::move(incoming.path);
  PhotoMetadata = std::move(incoming.metadata);
  photoSize_ = incoming.size;
  captionShowsPhoto_ = true;
  c_.form.SetCaption(PhotoPath);
  ShowPhotoSize();
  ui::Fire(OnPhotoChanged);
  ApplyZoom(ZoomChoice::FitToBox, std::move(prepared));
  RepaintView(Backdrop::Clear);
}

// The fit that follows a load is known from the header alone, so the view can be averaged
// from the rows while the decoder writes them, instead of in a second pass over the photo.
PhotoLoader::Fit PhotoView::FitAfterLoad(geometry::PixelSize upright, bool streamable) const {
  const int boxWidth = c_.PaintBox2.Width(), boxHeight = c_.PaintBox2.Height();
  if (upright.Width <= 0 || upright.Height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
  geometry::ViewTransform t = Transform;
  FitToBox(t, upright.Width, upright.Height, boxWidth, boxHeight);
  CenterViewInBox(t, boxWidth, boxHeight);
  ClampVisibleRegion(upright.Width, t.ViewWidth, t.Zoom, t.ViewCenterX, t.ViewLeft);
  ClampVisibleRegion(upright.Height, t.ViewHeight, t.Zoom, t.ViewCenterY, t.ViewTop);
  PhotoLoader::Fit fit{t.ViewWidth, t.ViewHeight, std::nullopt};
  const image::SourceRect rect = RenderedRect(t);
  // Grey photos decode to palette indexes; they are small work for the resampler anyway.
  if (streamable && image::StreamingUprightView::Supports(rect, t.ViewWidth, t.ViewHeight))
    fit.streamed = image::FitRequest{rect, t.ViewWidth, t.ViewHeight};
  return fit;
}

void PhotoView::ClearPhoto() {
  PhotoBitmap.Clear();
  straighten_ = 0;
  turnSource_.Release();
  previewBitmap_.Release();
  photoSize_ = {};
  PhotoLoaded = false;
  PhotoIncomplete = false;
  PhotoPath.clear();
  PhotoMetadata = {};
  ViewBitmap.Clear();
  ComposedBitmap.Clear();
  composed_.valid = false;
  ui::Fire(OnPhotoChanged);
  Transform = geometry::ViewTransform{};
  c_.ScrollBar1.SetEnabled(false);
  c_.ScrollBar2.SetEnabled(false);
  if (captionShowsPhoto_) c_.form.SetCaption(idleCaption_);
  captionShowsPhoto_ = false;
  c_.StatusBar1.SetPanelText(0, "");
  RepaintView(Backdrop::Clear);
}

void PhotoView::ApplyZoom(ZoomChoice zoom, std::optional<image::FitView> prepared) {
  const int boxWidth = c_.PaintBox2.Width(), boxHeight = c_.PaintBox2.Height();
  // A minimised window has no room for the view; the next resize rebuilds it.
  if (!HasPicture() || boxWidth <= 0 || boxHeight <= 0) return;
  if (zoom == ZoomChoice::FitToBox) {
    FitToBox(Transform, PhotoWidth(), PhotoHeight(), boxWidth, boxHeight);
    SetPercentText(Round(Transform.Zoom * 100 * 100) / 100.0);
    SyncZoomSlider();
  } else {
    SizeViewForBox(Transform, PhotoWidth(), PhotoHeight(), boxWidth, boxHeight);
  }
  CenterViewInBox(Transform, boxWidth, boxHeight);
  BuildView(std::move(prepared));
}

void PhotoView::SyncZoomSlider() {
  ui::Detached off(c_.TrackBar1.OnChange);
  const SliderPlacement placement = SliderPlacementFor(Transform.Zoom);
  c_.TrackBar1.SetPosition(placement.position);
  c_.TrackBar1.SetPageSize(placement.step);
  c_.TrackBar1.SetLineSize(placement.step);
  LastZoomPosition = c_.TrackBar1.Position();
}

void PhotoView::SliderMoved() {
  // An odd position lies between two levels: the slider goes down to the level below,
  // and the run that this move starts does the work.
  if (c_.TrackBar1.Position() % 2 != 0) c_.TrackBar1.SetPosition(c_.TrackBar1.Position() - 1);
  if (c_.TrackBar1.Position() == LastZoomPosition) return;

  const double oldZoom = Transform.Zoom;
  {
    ui::Detached off(c_.TrackBar1.OnChange);
    Transform.Zoom = ZoomLevels[static_cast<size_t>(c_.TrackBar1.Position() / 2)];
    c_.TrackBar1.SetPageSize(2);
    c_.TrackBar1.SetLineSize(2);
    SetPercentText(Transform.Zoom * 100);
    ApplyZoom(ZoomChoice::Current);
    RepaintView(BackdropAfterZoom(oldZoom));
    c_.Edit2.SetFocus();
  }
  LastZoomPosition = c_.TrackBar1.Position();
}

void PhotoView::ApplyTypedZoom() {
  const double oldZoom = Transform.Zoom;
  const auto typed = format::ParseNumber(c_.Edit2.Text());
  if (!typed) {
    SetPercentText(Round(Transform.Zoom * 100 * 100) / 100.0);
    return;
  }
  Transform.Zoom = *typed / 100;
  if (Transform.Zoom < kMinZoom) {
    Transform.Zoom = kMinZoom;
    // Written with the user's separator, so that the text parses again.
    SetPercentText(kMinZoom * 100);
  }
  if (Transform.Zoom > kMaxZoom) {
    Transform.Zoom = kMaxZoom;
    SetPercentText(kMaxZoom * 100);
  }
  SyncZoomSlider();
  ApplyZoom(ZoomChoice::Current);
  RepaintView(BackdropAfterZoom(oldZoom));
}

void PhotoView::StepZoom(ZoomDirection direction) {
  // The slider only stands near a zoom beyond the levels: the next level from the zoom
  // itself, or none.
  if (HasPicture() && OutsideZoomLevels(Transform.Zoom)) {
    ZoomToNextLevel(direction);
    return;
  }
  const int position = c_.TrackBar1.Position();
  if (direction == ZoomDirection::Out && position >= 1) c_.TrackBar1.SetPosition(position - 2);
  if (direction == ZoomDirection::In && position < kZoomSliderMax)
    c_.TrackBar1.SetPosition(position + 2);
}

bool PhotoView::ZoomToNextLevel(ZoomDirection direction, std::optional<BoxPoint> anchor) {
  const int boxWidth = c_.PaintBox2.Width(), boxHeight = c_.PaintBox2.Height();
  if (!HasPicture() || boxWidth <= 0 || boxHeight <= 0) return false;
  const auto level = NextZoomLevel(Transform.Zoom, static_cast<int>(direction));
  if (!level) return false;
  geometry::ViewTransform& t = Transform;
  const double oldZoom = t.Zoom;
  // The photo point under the anchor, taken before the zoom moves it.
  const double heldX = anchor ? t.BoxToPhotoX(anchor->X) : 0;
  const double heldY = anchor ? t.BoxToPhotoY(anchor->Y) : 0;
  t.Zoom = *level;
  SyncZoomSlider();
  SetPercentText(t.Zoom * 100);
  if (anchor) {
    SizeViewForBox(t, PhotoWidth(), PhotoHeight(), boxWidth, boxHeight);
    CenterViewInBox(t, boxWidth, boxHeight);
    t.ViewCenterX = heldX - (anchor->X - t.ViewOffsetX) / t.Zoom + t.ViewWidth / t.Zoom / 2;
    t.ViewCenterY = heldY - (anchor->Y - t.ViewOffsetY) / t.Zoom + t.ViewHeight / t.Zoom / 2;
    BuildView();
  } else {
    ApplyZoom(ZoomChoice::Current);
  }
  RepaintView(BackdropAfterZoom(oldZoom));
  return true;
}

void PhotoView::ZoomToFit() {
  if (!HasPicture()) return;
  const double oldZoom = Transform.Zoom;
  ApplyZoom(ZoomChoice::FitToBox);
  RepaintView(BackdropAfterZoom(oldZoom));
}

void PhotoView::ScrollByWheel(ScrollAxis axis, int delta) {
  if (!HasPicture()) return;
  const bool horizontal = axis == ScrollAxis::Horizontal;
  ui::ScrollBar& bar = horizontal ? c_.ScrollBar1 : c_.ScrollBar2;
  double& owed = wheelScroll_[horizontal ? 0 : 1];
  const double photoExtent = horizontal ? PhotoWidth() : PhotoHeight();
  const int viewExtent = horizontal ? Transform.ViewWidth : Transform.ViewHeight;
  double& center = horizontal ? Transform.ViewCenterX : Transform.ViewCenterY;
  if (!bar.Enabled() || photoExtent <= viewExtent / Transform.Zoom) {
    owed = 0;
    return;
  }
  const WheelScroll step =
      view::ScrollByWheel(owed, delta, ui::kWheelNotch, kWheelScrollShare, photoExtent, viewExtent,
                          Transform.Zoom, center, bar.Max(), bar.PageSize(), bar.UserMax());
  owed = step.owed;
  if (!step.position) return;
  {
    ui::Detached off(bar.OnChange);
    bar.SetPosition(*step.position);
  }
  const double before = center;
  ScrollTo(bar, photoExtent, viewExtent, center);
  owed -= center - before;
}

void PhotoView::ZoomByWheel(int delta, BoxPoint pointer) {
  wheelZoom_ += delta;
  while (std::abs(wheelZoom_) >= ui::kWheelNotch) {
    const bool in = wheelZoom_ > 0;
    wheelZoom_ += in ? -ui::kWheelNotch : ui::kWheelNotch;
    if (!ZoomToNextLevel(in ? ZoomDirection::In : ZoomDirection::Out, pointer)) {
      wheelZoom_ = 0;  // at the last level: turning on owes nothing
      return;
    }
  }
}

void PhotoView::FocusMoved() {
  if (c_.PaintBox2.ShowsFocus() != focusShown_) RepaintView(Backdrop::Clear);
}

void PhotoView::BuildView(std::optional<image::FitView> prepared) {
  if (!HasPicture()) return;
  geometry::ViewTransform& t = Transform;
  // The bars' ranges follow the box they scroll, which they run along.
  PlaceScrollBar(c_.ScrollBar1, c_.PaintBox2.Width(), PhotoWidth(), t.ViewWidth, t.ViewCenterX,
                 t.ViewLeft);
  PlaceScrollBar(c_.ScrollBar2, c_.PaintBox2.Height(), PhotoHeight(), t.ViewHeight, t.ViewCenterY,
                 t.ViewTop);
  ui::Fire(OnViewPlaced, t);
  RenderView(std::move(prepared));
  Compose();
}

void PhotoView::RenderView(std::optional<image::FitView> prepared) {
  composed_.valid = false;
  const geometry::ViewTransform& t = Transform;
  const image::SourceRect rect = RenderedRect(t);
  if (prepared && prepared->rect == rect && prepared->view.Width() == t.ViewWidth &&
      prepared->view.Height() == t.ViewHeight) {
    ViewBitmap = std::move(prepared->view);
    viewCopy_ = std::move(prepared->copy);
    return;
  }
  ViewBitmap.Reset(t.ViewWidth, t.ViewHeight, image::PixelFormat::Bgr24);
  if (straighten_ != 0 && !PhotoBitmap.Empty()) {
    RenderTurnedView(rect);
    return;
  }
  if (!PhotoBitmap.Empty()) {
    image::AreaResample(PhotoBitmap, rect, ViewBitmap);
    return;
  }
  // The picture covers the whole photo at its own scale: the rect is taken to it, out to
  // the picture pixels it touches.
  const image::Bitmap& picture = previewBitmap_;
  const double sx = double(picture.Width()) / PhotoWidth();
  const double sy = double(picture.Height()) / PhotoHeight();
  const auto left = static_cast<int>(std::floor(rect.x * sx));
  const auto top = static_cast<int>(std::floor(rect.y * sy));
  const auto right = static_cast<int>(std::ceil((int64_t{rect.x} + rect.width) * sx));
  const auto bottom = static_cast<int>(std::ceil((int64_t{rect.y} + rect.height) * sy));
  image::AreaResample(picture, {left, top, std::max(1, right - left), std::max(1, bottom - top)},
                      ViewBitmap);
}

// One axis of BuildView: the bar in step with the clamped centre, or disabled when the
// whole extent is visible.
void PhotoView::PlaceScrollBar(ui::ScrollBar& bar, int barLength, double photoExtent,
                               int viewExtent, double& center, double& origin) {
  if (!ClampVisibleRegion(photoExtent, viewExtent, Transform.Zoom, center, origin)) {
    bar.SetEnabled(false);
    return;
  }
  const BarRange range = BarRangeFor(barLength, c_.form.Scaled(kScrollBarArrows), photoExtent,
                                     viewExtent, Transform.Zoom);
  ui::Detached off(bar.OnChange);
  bar.SetEnabled(true);
  bar.SetPageSize(0);  // Max may not drop below the page size
  bar.SetMax(range.max);
  bar.SetPageSize(range.page);
  bar.SetPosition(
      BarPositionFor(photoExtent, viewExtent, Transform.Zoom, center, bar.Max(), bar.PageSize()));
}

void PhotoView::Scrolled(ScrollAxis axis) {
  if (axis == ScrollAxis::Horizontal) {
    ScrollTo(c_.ScrollBar1, PhotoWidth(), Transform.ViewWidth, Transform.ViewCenterX);
  } else {
    ScrollTo(c_.ScrollBar2, PhotoHeight(), Transform.ViewHeight, Transform.ViewCenterY);
  }
}

// The user moved a bar: the centre follows its position over the scrollable extent.
void PhotoView::ScrollTo(const ui::ScrollBar& bar, double photoExtent, int viewExtent,
                         double& center) {
  if (!HasPicture()) return;
  center = CenterAtPosition(photoExtent, viewExtent, Transform.Zoom, bar.Position(), bar.Max(),
                            bar.PageSize());
  BuildView();
  RepaintView(Backdrop::Keep);
}

void PhotoView::Compose() {
  ComposeOverlay(frame_);
  composed_.line = line_.has_value();
  if (!line_ || ComposedBitmap.Empty()) return;
  // Drawn as the guides are, so that it shows on light and dark photos alike.
  const int x = Transform.ViewOffsetX, y = Transform.ViewOffsetY;
  image::DrawXorLine(ComposedBitmap, line_->from.X - x, line_->from.Y - y, line_->to.X - x,
                     line_->to.Y - y, {0xFF, 0xFF, 0xFF}, Style().pen,
                     {0, 0, ComposedBitmap.Width(), ComposedBitmap.Height()});
}

void PhotoView::ShowLine(std::optional<BoxLine> line) {
  line_ = line;
  Compose();
  RepaintView(Backdrop::Keep);
}

void PhotoView::ShowFrame(std::optional<FrameOverlay> frame) {
  frame_ = frame;
  if (ShowFrameChanges()) return;
  Compose();
  RepaintView(Backdrop::Keep);
}

bool PhotoView::ShowFrameChanges() {
  ui::PaintBox& box = c_.PaintBox2;
  const Composed& was = composed_;
  const OverlayStyle style = Style();
  if (ResizeInProgress || !was.valid || !was.onBox || !was.frame || !frame_ || ViewBitmap.Empty() ||
      ComposedBitmap.Width() != ViewBitmap.Width() ||
      ComposedBitmap.Height() != ViewBitmap.Height() || was.offsetX != Transform.ViewOffsetX ||
      was.offsetY != Transform.ViewOffsetY || was.style.handleHalf != style.handleHalf ||
      was.style.pen != style.pen || was.boxWidth != box.Width() || was.boxHeight != box.Height() ||
      !(was.place == ComposedPlace()) || box.ShowsFocus() != focusShown_ || was.line || line_)
    return false;
  const int offsetX = Transform.ViewOffsetX, offsetY = Transform.ViewOffsetY;
  const ui::Rect place = was.place;
  std::vector<ui::Rect> presented;
  for (const image::Corners& part : ChangedParts(*was.frame, *frame_, offsetX, offsetY, style)) {
    const int left = std::clamp(part.x1, 0, ComposedBitmap.Width());
    const int right = std::clamp(part.x2, left, ComposedBitmap.Width());
    const int top = std::clamp(part.y1, 0, ComposedBitmap.Height());
    const int bottom = std::clamp(part.y2, top, ComposedBitmap.Height());
    if (left == right || top == bottom) continue;
    DrawFrameOverlayIn(ViewBitmap, ComposedBitmap, *frame_, offsetX, offsetY, style,
                       {left, top, right, bottom});
    const ui::Rect on{left, top, right - left, bottom - top};
    box.Draw(place.left, place.top, ComposedBitmap, on);
    presented.push_back({place.left + left, place.top + top, on.width, on.height});
  }
  composed_.frame = frame_;
  if (focusShown_) image::DrawFocusRect(box.Canvas(), {0, 0, box.Width(), box.Height()});
  box.Present(presented);
  return true;
}

void PhotoView::ComposeOverlay(const std::optional<FrameOverlay>& frame) {
  composed_.valid = false;
  // A copy of the view made ahead serves this compose only; its buffer goes back to the
  // loader either way, for the next photo decoded ahead.
  image::Bitmap copy = std::move(viewCopy_);
  struct GiveBack {
    PhotoLoader& loader;
    image::Bitmap& buffer;
    ~GiveBack() {
      if (buffer.Capacity() > 0) loader.KeepCopyBuffer(std::move(buffer));
    }
  } giveBack{Loader, copy};
  if (ViewBitmap.Empty()) return;
  if (!frame && copy.Width() == ViewBitmap.Width() && copy.Height() == ViewBitmap.Height() &&
      copy.Format() == ViewBitmap.Format()) {
    std::swap(ComposedBitmap, copy);
  } else if (!frame) {
    image::CopyBitmap(ViewBitmap, ComposedBitmap);
  } else {
    DrawFrameOverlay(ViewBitmap, ComposedBitmap, *frame, Transform.ViewOffsetX,
                     Transform.ViewOffsetY, Style());
  }
  composed_ = {true, frame, Transform.ViewOffsetX, Transform.ViewOffsetY, Style(), false, {}, 0, 0};
}

OverlayStyle PhotoView::Style() const {
  return {c_.form.Scaled(kHandleHalf), c_.form.Scaled(kPenWidth)};
}

void PhotoView::RepaintView(Backdrop backdrop) {
  if (ResizeInProgress) return;
  if (backdrop == Backdrop::Clear) ClearAroundComposed();
  DrawComposed();
  c_.PaintBox2.Present();
}

void PhotoView::Paint() {
  // The box keeps a back buffer: what the panel behind would show is painted first.
  ClearAroundComposed();
  DrawComposed();
}

ui::Rect PhotoView::ComposedPlace() const {
  if (ComposedBitmap.Empty()) return {};
  const ui::PaintBox& box = c_.PaintBox2;
  const int width = ComposedBitmap.Width(), height = ComposedBitmap.Height();
  // Centred where it is smaller than the box.
  return {width < box.Width() ? (box.Width() - width) / 2 : 0,
          height < box.Height() ? (box.Height() - height) / 2 : 0, width, height};
}

void PhotoView::ClearAroundComposed() {
  // Only where the composed view leaves the box bare: under it, the backdrop would be a
  // second write of most of the box.
  ui::PaintBox& box = c_.PaintBox2;
  const int width = box.Width(), height = box.Height();
  const ui::Rect picture = ComposedPlace();
  const int left = std::clamp(picture.left, 0, width);
  const int right = std::clamp(picture.Right(), left, width);
  const int top = std::clamp(picture.top, 0, height);
  const int bottom = std::clamp(picture.Bottom(), top, height);
  box.FillRect({0, 0, width, top}, ui::clBtnFace);
  box.FillRect({0, bottom, width, height - bottom}, ui::clBtnFace);
  box.FillRect({0, top, left, bottom - top}, ui::clBtnFace);
  box.FillRect({right, top, width - right, bottom - top}, ui::clBtnFace);
}

void PhotoView::DrawComposed() {
  ui::PaintBox& box = c_.PaintBox2;
  if (!ComposedBitmap.Empty()) {
    const ui::Rect place = ComposedPlace();
    box.Draw(place.left, place.top, ComposedBitmap);
    composed_.onBox = true;
    composed_.place = place;
    composed_.boxWidth = box.Width(), composed_.boxHeight = box.Height();
  }
  focusShown_ = box.ShowsFocus();
  if (focusShown_ && !box.Canvas().Empty())
    image::DrawFocusRect(box.Canvas(), {0, 0, box.Width(), box.Height()});
}

void PhotoView::Relayout() {
  ui::PaintBox& box = c_.PaintBox2;
  {
    ui::Detached off(box.OnPaint);
    const int room = c_.form.Scaled(kScrollBarRoom);
    box.SetWidth(std::max(0, c_.form.ClientWidth() - c_.Panel1.Width() - room));
    box.SetHeight(std::max(0, c_.form.ClientHeight() - c_.StatusBar1.Height() - room));
    try {
      // The bars fill the room beside the box, from where the layout starts them up to
      // the box's corner, where neither overlaps the other.
      ui::ScrollBar& across = c_.ScrollBar1;
      ui::ScrollBar& down = c_.ScrollBar2;
      across.SetBounds({across.Left(), box.Height(), box.Width() - across.Left(), room});
      down.SetBounds({box.Width(), down.Top(), room, box.Height() - down.Top()});
    } catch (const std::exception&) {
      // Placing the bars may fail while the window is being torn down; the zoom is
      // re-applied regardless.
    }
    FlagScope resizing(ResizeInProgress);
    ApplyZoom(ZoomChoice::Current);
  }
  // Nothing was drawn during the layout; a parent that clips its children does not repaint
  // the box by itself.
  box.Invalidate();
}

void PhotoView::SetPercentText(double percent) {
  c_.Edit2.SetText(format::FormatGeneral(percent));
}

Backdrop PhotoView::BackdropAfterZoom(double oldZoom) const {
  const bool uncovered = Transform.Zoom < oldZoom && (c_.PaintBox2.Width() > Transform.ViewWidth ||
                                                      c_.PaintBox2.Height() > Transform.ViewHeight);
  return uncovered ? Backdrop::Clear : Backdrop::Keep;
}

}  // namespace framix::view

#include "view/photo_loader.h"

#include <utility>

#include "image/jpeg_decoder.h"
#include "image/orientation.h"

namespace framix::view {

PhotoLoader::PhotoLoader(platform::Threads& threads, Dispatch dispatch)
    : threads_(threads), dispatch_(std::move(dispatch)) {}

PhotoLoader::Opened PhotoLoader::Open(const std::string& path) {
  auto decoder = std::make_unique<image::JpegDecoder>();
  decoder->ReadFile(path);
  // What the file and its header alone refuse (no JPEG, empty, damaged, too many pixels,
  // 12-bit …) leaves the load under way, and the photo shown, as they are.
  decoder->CheckHeader();
  // The photo is shown, framed and saved as the camera's user saw it: upright.
  image::JpegMetadata metadata = image::ReadJpegMetadata(decoder->FileBytes());
  const image::Orientation orientation = metadata.orientation;
  const std::optional<image::ByteRange> thumbnail = metadata.thumbnail;
  const bool swap = image::SwapsAxes(orientation);
  const geometry::PixelSize size{swap ? decoder->Height() : decoder->Width(),
                                 swap ? decoder->Width() : decoder->Height()};
  return {std::move(decoder), Incoming{path, std::move(metadata), size}, orientation, thumbnail};
}

std::shared_ptr<image::PhotoLoad> PhotoLoader::Launch(Opened& opened, const Fit& fit,
                                                      bool pictureFirst, image::Bitmap& photo,
                                                      image::Bitmap& view,
                                                      image::Bitmap* viewCopy) {
  image::PhotoLoadRequest request;
  if (pictureFirst) {
    request.thumbnail = opened.thumbnail;
    request.previewWidth = fit.viewWidth;
    request.previewHeight = fit.viewHeight;
  }
  request.decoder = std::move(opened.decoder);
  request.orientation = opened.orientation;
  request.fit = fit.streamed;
  // The buffers of a photo and a view before, reused so that a big photo does not pay for
  // fresh pages every time.
  request.photo = std::move(photo);
  if (fit.streamed) request.view = std::move(view);
  if (fit.streamed && viewCopy) request.viewCopy = std::move(*viewCopy);
  request.fullDecode = FullDecode;
  request.singleScanPreviewFrom = SingleScanPreviewFrom;
  auto load = std::make_shared<image::PhotoLoad>(std::move(request));
  // The news is posted: the GUI thread may be waiting for the load (a save) when it comes.
  // A call that comes while its load is not (or no longer) the one under way, or after the
  // loader went, finds it so and is dropped.
  const std::weak_ptr<image::PhotoLoad> weak = load;
  load->Start([this, weak] {
    threads_.Post([this, weak] {
      const std::shared_ptr<image::PhotoLoad> news = weak.lock();
      if (news && news == load_) dispatch_([this] { TakeNews(); });
    });
  });
  return load;
}

void PhotoLoader::Start(const std::string& path, const FitFor& fit, image::Bitmap& photo,
                        image::Bitmap& view) {
  if (ahead_ && ahead_->path == path) {
    // Decoded ahead: taken over as it stands. The buffers of the photo before wait for the
    // next photo decoded ahead.
    Abandon(photo);
    if (OnStarting) OnStarting();
    sparePhoto_ = std::move(photo);
    spareView_ = std::move(view);
    load_ = std::move(ahead_->load);
    incoming_ = std::move(ahead_->incoming);
    path_ = path;
    ahead_.reset();
    TakeNews();
    return;
  }
  Opened opened = Open(path);
  GiveUpAhead();
  Abandon(photo);
  if (OnStarting) OnStarting();
  const Fit fitted = fit(opened.incoming.size, opened.decoder->Components() != 1);
  incoming_ = std::move(opened.incoming);
  path_ = path;
  try {
    load_ = Launch(opened, fitted, true, photo, view);
  } catch (...) {
    // No thread for the decode (std::system_error): nothing will come of this load.
    load_.reset();
    incoming_.reset();
    throw;
  }
  // The thumbnail, when there is one that fits, is there already.
  TakeNews();
}

void PhotoLoader::Prefetch(const std::string& path, const FitFor& fit) {
  if ((ahead_ && ahead_->path == path) || (load_ && path_ == path)) return;
  GiveUpAhead();
  try {
    Opened opened = Open(path);
    const Fit fitted = fit(opened.incoming.size, opened.decoder->Components() != 1);
    Incoming incoming = opened.incoming;
    // No picture first: by the time the photo is asked for it is mostly whole; and its view
    // copied for the composed view on the decode's thread, so that the step shows it with one
    // copy of the view on the window's thread instead of two.
    auto load = Launch(opened, fitted, false, sparePhoto_, spareView_, &spareCopy_);
    ahead_ = Ahead{path, std::move(load), std::move(incoming)};
  } catch (const std::exception&) {
    // Refused, or no thread: the open, when it comes, does it all and tells why.
  }
}

const std::string& PhotoLoader::PrefetchPath() const {
  static const std::string none;
  return ahead_ ? ahead_->path : none;
}

bool PhotoLoader::PrefetchEnded() const {
  return ahead_ && ahead_->load->Finished();
}

void PhotoLoader::GiveUpAhead() {
  if (!ahead_) return;
  sparePhoto_ = ahead_->load->Abandon();
  ahead_.reset();
}

void PhotoLoader::Abandon(image::Bitmap& photo) {
  if (load_) photo = load_->Abandon();
  load_.reset();
  incoming_.reset();
}

void PhotoLoader::Finish() {
  if (!load_) return;
  load_->Wait();
  TakeNews();
}

void PhotoLoader::TakeNews() {
  if (!load_) return;
  if (load_->Finished()) {
    const std::shared_ptr<image::PhotoLoad> load = std::move(load_);
    std::optional<Incoming> first = std::exchange(incoming_, std::nullopt);
    image::DecodedPhoto decoded;
    try {
      decoded = load->TakePhoto();
    } catch (...) {
      if (OnFailed) OnFailed(path_, std::current_exception());
      return;
    }
    if (OnPhoto) OnPhoto(std::move(first), std::move(decoded));
    return;
  }
  if (std::optional<image::Bitmap> picture = load_->TakePreview()) {
    std::optional<Incoming> first = std::exchange(incoming_, std::nullopt);
    if (OnPicture) OnPicture(std::move(first), std::move(*picture));
  }
}

}  // namespace framix::view

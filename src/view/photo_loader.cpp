#include "view/photo_loader.h"

#include <utility>

#include "image/jpeg_decoder.h"
#include "image/orientation.h"

namespace framix::view {

PhotoLoader::PhotoLoader(platform::Threads& threads, Dispatch dispatch)
    : threads_(threads), dispatch_(std::move(dispatch)) {}

void PhotoLoader::Start(const std::string& path, const FitFor& fit, image::Bitmap& photo,
                        image::Bitmap& view) {
  auto decoder = std::make_unique<image::JpegDecoder>();
  decoder->ReadFile(path);
  // What the file and its header alone refuse (no JPEG, empty, damaged, too many pixels,
  // 12-bit …) leaves the load under way, and the photo shown, as they are.
  decoder->CheckHeader();
  // The photo is shown, framed and saved as the camera's user saw it: upright.
  image::JpegMetadata metadata = image::ReadJpegMetadata(decoder->FileBytes());
  const image::Orientation orientation = metadata.orientation;

  Abandon(photo);
  if (OnStarting) OnStarting();
  const bool swap = image::SwapsAxes(orientation);
  const geometry::PixelSize size{swap ? decoder->Height() : decoder->Width(),
                                 swap ? decoder->Width() : decoder->Height()};
  const Fit fitted = fit(size, decoder->Components() != 1);

  image::PhotoLoadRequest request;
  request.thumbnail = metadata.thumbnail;
  incoming_ = Incoming{path, std::move(metadata), size};
  request.decoder = std::move(decoder);
  request.orientation = orientation;
  request.fit = fitted.streamed;
  request.previewWidth = fitted.viewWidth;
  request.previewHeight = fitted.viewHeight;
  // The photo's and the view's buffers, reused from the last load, so a big photo does not
  // pay for fresh pages every time.
  request.photo = std::move(photo);
  if (fitted.streamed) request.view = std::move(view);
  request.fullDecode = FullDecode;
  request.singleScanPreviewFrom = SingleScanPreviewFrom;
  load_ = std::make_shared<image::PhotoLoad>(std::move(request));
  path_ = path;
  // The news is posted: the GUI thread may be waiting for the load (a save) when it comes.
  // A call that comes after its load was replaced or the loader went finds it gone.
  const std::weak_ptr<image::PhotoLoad> weak = load_;
  try {
    load_->Start([this, weak] {
      threads_.Post([this, weak] {
        const std::shared_ptr<image::PhotoLoad> load = weak.lock();
        if (load && load == load_) dispatch_([this] { TakeNews(); });
      });
    });
  } catch (...) {
    // No thread for the decode (std::system_error): nothing will come of this load.
    load_.reset();
    incoming_.reset();
    throw;
  }
  // The thumbnail, when there is one that fits, is there already.
  TakeNews();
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

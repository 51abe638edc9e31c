#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "image/bitmap.h"
#include "image/exif.h"
#include "image/jpeg_decoder.h"
#include "image/orientation.h"
#include "image/resample.h"

namespace framix::image {

// The view a load averages from the rows as they are decoded: rect of the upright photo,
// shrunk to width x height (StreamingUprightView::Supports must hold).
struct FitRequest {
  SourceRect rect;
  int width = 0, height = 0;
};

// A view averaged during the load: byte for byte what AreaResample makes of rect of the
// decoded photo at the view's size.
struct FitView {
  SourceRect rect;
  Bitmap view;
  // The same pixels again, copied on the decode's thread when the request asked for it
  // (viewCopy); empty otherwise.
  Bitmap copy;
};

// What a load that succeeds ends with.
struct DecodedPhoto {
  Bitmap photo;  // upright
  std::optional<FitView> fit;
  // The file ended before the picture did: the rest is filled in grey.
  bool endedEarly = false;
};

// The full decode as a load runs it on its worker: DecodeFullPhoto, or a stand-in that a
// test puts in its place to hold the decode back. A stand-in must give up (throw) soon
// after cancelled turns true.
using FullDecode =
    std::function<void(JpegDecoder& decoder, Bitmap& photo, const JpegDecoder::RowSink& sink,
                       Orientation orientation, const std::atomic<bool>& cancelled)>;

// decoder.Decode(photo, sink, orientation), cancelled through the decoder's cancel flag.
void DecodeFullPhoto(JpegDecoder& decoder, Bitmap& photo, const JpegDecoder::RowSink& sink,
                     Orientation orientation, const std::atomic<bool>& cancelled);

// The EXIF thumbnail at range of the file, decoded and turned upright like the photo, when
// it shows the storedWidth x storedHeight photo undistorted (its sides the photo's, scaled
// and rounded within a pixel: a 160 x 120 thumbnail of a 16:9 photo carries bars). None for
// a thumbnail that is damaged, too large, outside the file or of another proportion.
std::optional<Bitmap> ThumbnailPicture(std::span<const uint8_t> file, ByteRange range,
                                       int storedWidth, int storedHeight, Orientation orientation);

// A single-scan photo smaller than this decodes whole in well under a tenth of a second
// here: a picture before it would be a blur seen for a frame or two, and its reduced decode
// reads every coefficient as the full one does, taking the core the full decode's
// averaging runs on.
inline constexpr uint64_t kSingleScanPreviewFrom = 20'000'000;

struct PhotoLoadRequest {
  // ReadFile done and the header checked (CheckHeader).
  std::unique_ptr<JpegDecoder> decoder;
  Orientation orientation = Orientation::Normal;
  // The EXIF thumbnail's bytes in the file, if it has one.
  std::optional<ByteRange> thumbnail;
  // The view to average on the way, if any.
  std::optional<FitRequest> fit;
  // The upright size the fitted view shows the photo at: a picture comes first only when
  // the photo is larger than that (0 x 0: none does).
  int previewWidth = 0, previewHeight = 0;
  // Where the photo and the fitted view are decoded to; their buffers are reused when
  // large enough.
  Bitmap photo, view;
  // A buffer the finished view is copied into as well, on the decode's thread: for a photo
  // decoded ahead, whose owner then shows it composed without copying it on its own thread.
  std::optional<Bitmap> viewCopy;
  FullDecode fullDecode = DecodeFullPhoto;
  // The least photo, in pixels, of which a single-scan file gets a picture first.
  uint64_t singleScanPreviewFrom = kSingleScanPreviewFrom;
};

// One photo decoded off the GUI thread, with pictures of it to show on the way.
//
// Start begins the full decode on a worker thread and the view averaged from its rows on a
// second (image::RowPipeline, or the decoder's own turning thread for a photo stored
// turned). For a photo larger than its view that is progressive or of singleScanPreviewFrom
// pixels or more, it decodes the EXIF thumbnail on the calling thread before it returns,
// when that has the photo's proportion; without one, a reduced decode runs beside the
// others on a third thread (libjpeg's DCT scaling; DecodeReduced), and stops when the full
// decode ends. Until it has ended the averaging of a photo stored upright waits, so that
// the first picture has a core of its own; it catches up while the decode goes on. Every
// picture is turned upright like the photo.
//
// The workers tell of news through notify, which runs on them: it must neither throw nor
// wait for the thread that owns the load (post a message instead). The owner collects the
// news on its own thread whenever it likes: TakePreview, then TakePhoto once Finished.
// Destroying the load cancels it: the workers give up within a row of blocks and are
// joined before the destructor returns.
class PhotoLoad {
 public:
  explicit PhotoLoad(PhotoLoadRequest request);
  ~PhotoLoad();
  PhotoLoad(const PhotoLoad&) = delete;
  PhotoLoad& operator=(const PhotoLoad&) = delete;

  void Start(std::function<void()> notify);

  // The best picture not yet taken (the largest so far, and of those the latest), upright,
  // Bgr24 or Pal8; none when there is nothing new.
  std::optional<Bitmap> TakePreview();
  // Whether the full decode has ended, with the photo or an error.
  bool Finished() const;
  // Waits until it has.
  void Wait();
  // Once Finished: the photo, or the decode's error rethrown. Once only.
  DecodedPhoto TakePhoto();
  // Gives the load up, as destroying it does, and hands back the photo's buffer, empty,
  // for the next load to reuse: giving 150 MB back to the system is a wait of its own.
  Bitmap Abandon();

 private:
  void Stop();
  void RunFull();
  void RunReduced();
  void EndReduced();
  void WaitForReducedPicture();
  bool DecodeThumbnail();  // whether it gave a picture
  void Offer(Bitmap picture);
  void Tell();

  PhotoLoadRequest request_;
  // Read from the header before the decode begins, which the decoder's state goes on to.
  const int storedWidth_, storedHeight_;
  const bool multipleScans_;
  int reducedWidth_ = 0, reducedHeight_ = 0;  // the least size of the reduced picture, as stored
  std::function<void()> notify_;
  std::atomic<bool> cancelled_{false};
  // Set also when the full decode ends: the reduced picture is no longer wanted.
  std::atomic<bool> reducedCancelled_{false};
  // Whether the reduced decode runs; the averaging waits while it does.
  bool reducedRunning_ = false;  // under mutex_
  std::condition_variable reducedEnded_;

  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  bool finished_ = false;
  std::exception_ptr error_;
  DecodedPhoto result_;
  std::optional<Bitmap> preview_;
  int64_t bestPreviewPixels_ = 0;

  std::thread full_;
  std::thread reduced_;
};

}  // namespace framix::image

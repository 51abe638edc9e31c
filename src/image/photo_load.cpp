#include "image/photo_load.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "image/overlay.h"
#include "image/row_pipeline.h"
#include "image/upright_view.h"

namespace framix::image {

namespace {

// A thumbnail lives in one APP1 segment, so a real one is small; a header that claims more
// is not worth the memory.
constexpr uint64_t kMaxThumbnailPixels = uint64_t{1} << 22;

// A photo up to about full HD decodes whole within a frame or two: a picture of it first
// would only cost the second core.
constexpr int64_t kMinPreviewPixels = int64_t{1} << 21;

// The rows the view takes in between two looks at the cancel: a third of a millisecond of
// averaging for a 50 MP photo.
constexpr int kAveragedRows = 16;

// Whether a w x h picture shows a W x H photo undistorted: its sides are the photo's
// scaled and rounded, within a pixel. A 160 x 120 thumbnail of a 16:9 photo carries bars.
bool SameProportion(int64_t w, int64_t h, int64_t W, int64_t H) {
  return w > 0 && h > 0 && std::llabs(w * H - h * W) <= std::max(W, H);
}

// The picture turned upright, taking the stored one where it needs no turn.
Bitmap Upright(Bitmap& stored, Orientation o) {
  if (o == Orientation::Normal) return std::move(stored);
  Bitmap upright;
  OrientBitmap(stored, o, upright);
  return upright;
}

}  // namespace

std::optional<Bitmap> ThumbnailPicture(std::span<const uint8_t> file, ByteRange range,
                                       int storedWidth, int storedHeight, Orientation orientation) {
  if (range.offset > file.size() || range.length > file.size() - range.offset) return {};
  try {
    JpegDecoder thumbnail;
    thumbnail.SetMaxPixels(kMaxThumbnailPixels);
    if (thumbnail.ReadMemory(file.data() + range.offset, range.length) != FileRead::Header)
      return {};
    Bitmap stored;
    thumbnail.Decode(stored);
    if (!SameProportion(stored.Width(), stored.Height(), storedWidth, storedHeight)) return {};
    return Upright(stored, orientation);
  } catch (const std::exception&) {
    // A damaged thumbnail is no picture; the reduced decode and the photo still come.
    return {};
  }
}

void DecodeFullPhoto(JpegDecoder& decoder, Bitmap& photo, const JpegDecoder::RowSink& sink,
                     Orientation orientation, const std::atomic<bool>& cancelled) {
  decoder.SetCancelFlag(&cancelled);
  decoder.Decode(photo, sink, orientation);
}

PhotoLoad::PhotoLoad(PhotoLoadRequest request)
    : request_(std::move(request)),
      storedWidth_(request_.decoder->Width()),
      storedHeight_(request_.decoder->Height()),
      multipleScans_(request_.decoder->MultipleScans()) {}

PhotoLoad::~PhotoLoad() {
  Stop();
}

void PhotoLoad::Stop() {
  cancelled_ = true;
  reducedCancelled_ = true;
  if (full_.joinable()) full_.join();
  if (reduced_.joinable()) reduced_.join();
}

Bitmap PhotoLoad::Abandon() {
  Stop();
  // The workers are gone. A decode that failed or gave up left its bitmap empty in place.
  Bitmap& buffer = result_.photo.Empty() ? request_.photo : result_.photo;
  buffer.Clear();
  return std::move(buffer);
}

void PhotoLoad::Start(std::function<void()> notify) {
  notify_ = std::move(notify);
  full_ = std::thread([this] { RunFull(); });

  const bool swap = SwapsAxes(request_.orientation);
  reducedWidth_ = swap ? request_.previewHeight : request_.previewWidth;
  reducedHeight_ = swap ? request_.previewWidth : request_.previewHeight;
  const int64_t pixels = int64_t{storedWidth_} * storedHeight_;
  // A photo no larger than its view decodes in full about as fast as reduced.
  const bool wanted = reducedWidth_ > 0 && reducedHeight_ > 0 && pixels > kMinPreviewPixels &&
                      (multipleScans_ || uint64_t(pixels) >= request_.singleScanPreviewFrom) &&
                      ReducedScale(storedWidth_, storedHeight_, reducedWidth_, reducedHeight_) < 8;
  if (!wanted) return;
  // A thumbnail decodes in a millisecond, so it is there when Start returns. Then no reduced
  // decode is made: it would cost about what the full one costs in reading the file, on a
  // core the full decode's averaging and other programs may want, for a sharper picture
  // shown only until the photo comes.
  if (request_.thumbnail && DecodeThumbnail()) return;
  {
    std::lock_guard lock(mutex_);
    reducedRunning_ = true;
  }
  try {
    reduced_ = std::thread([this] { RunReduced(); });
  } catch (const std::system_error&) {
    // No third thread: the photo shows when its decode ends.
    EndReduced();
  }
}

void PhotoLoad::RunFull() {
  JpegDecoder& decoder = *request_.decoder;
  Bitmap& photo = request_.photo;
  const Orientation orientation = request_.orientation;
  std::optional<FitView> fit;
  std::exception_ptr error;
  try {
    Bitmap view = std::move(request_.view);
    std::unique_ptr<StreamingUprightView> fitView;
    if (request_.fit) {
      view.Reset(request_.fit->width, request_.fit->height);
      fitView = std::make_unique<StreamingUprightView>(request_.fit->rect, orientation,
                                                       storedWidth_, storedHeight_, view);
    }
    // The view is averaged on another thread from the rows the decoder has finished. For a
    // photo stored upright, that thread reads through the row layout taken when the first
    // rows are published, never through the bitmap itself, which a failing decode empties
    // while the thread may run. A turned photo's rows come on the decoder's own second
    // thread, which turns them, and are averaged there.
    const uint8_t* rows = nullptr;
    size_t stride = 0;
    std::optional<RowPipeline> averaging;  // joined before the rows above go
    JpegDecoder::RowSink sink;
    if (fitView && orientation == Orientation::Normal) {
      averaging.emplace(
          [&](int first, int count) {
            WaitForReducedPicture();
            // In stretches: a load given up leaves the rest unaveraged, and its owner waits
            // for no more than one stretch. After the wait for the first picture, the rows
            // come here by the thousand.
            for (int done = 0; done < count; done += kAveragedRows) {
              if (cancelled_.load(std::memory_order_relaxed)) return;
              const int row = first + done;
              fitView->AddStoredRows(row, std::min(kAveragedRows, count - done),
                                     rows + stride * size_t(row), stride);
            }
          },
          storedHeight_);
      sink = [&](int first, int count, const uint8_t*, size_t) {
        if (!rows) rows = photo.Data(), stride = photo.Stride();
        averaging->Publish(first + count);
      };
    } else if (fitView) {
      sink = [&](int first, int count, const uint8_t* stored, size_t storedStride) {
        fitView->AddStoredRows(first, count, stored, storedStride);
      };
    }
    {
      // Once the decode has ended, with the photo or not, a picture of it is no longer
      // wanted, nor waited for by the averaging, which is finished or joined next.
      struct PictureNoLongerWanted {
        std::atomic<bool>& flag;
        ~PictureNoLongerWanted() { flag = true; }
      } ended{reducedCancelled_};
      request_.fullDecode(decoder, photo, sink, orientation, cancelled_);
    }
    if (averaging) averaging->Finish();
    if (fitView && fitView->Finish()) {
      fit = FitView{request_.fit->rect, std::move(view), {}};
      if (request_.viewCopy) {
        CopyBitmap(fit->view, *request_.viewCopy);
        fit->copy = std::move(*request_.viewCopy);
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    if (error) {
      error_ = error;
    } else {
      result_.photo = std::move(photo);
      result_.fit = std::move(fit);
      result_.endedEarly = decoder.DataEndedEarly();
    }
    finished_ = true;
  }
  finishedChanged_.notify_all();
  Tell();
}

void PhotoLoad::RunReduced() {
  try {
    DecodeReduced(request_.decoder->FileBytes(), reducedWidth_, reducedHeight_, reducedCancelled_,
                  [this](Bitmap& picture) { Offer(Upright(picture, request_.orientation)); });
  } catch (const std::exception&) {
    // Out of memory for a picture: the photo shows when its decode ends.
  }
  EndReduced();
}

void PhotoLoad::EndReduced() {
  {
    std::lock_guard lock(mutex_);
    reducedRunning_ = false;
  }
  reducedEnded_.notify_all();
}

void PhotoLoad::WaitForReducedPicture() {
  std::unique_lock lock(mutex_);
  reducedEnded_.wait(lock, [&] { return !reducedRunning_; });
}

bool PhotoLoad::DecodeThumbnail() {
  std::optional<Bitmap> picture =
      ThumbnailPicture(request_.decoder->FileBytes(), *request_.thumbnail, storedWidth_,
                       storedHeight_, request_.orientation);
  if (picture) Offer(std::move(*picture));
  return picture.has_value();
}

void PhotoLoad::Offer(Bitmap picture) {
  const int64_t pixels = int64_t{picture.Width()} * picture.Height();
  {
    std::lock_guard lock(mutex_);
    if (pixels == 0 || pixels < bestPreviewPixels_) return;
    bestPreviewPixels_ = pixels;
    preview_ = std::move(picture);
  }
  Tell();
}

void PhotoLoad::Tell() {
  if (notify_) notify_();
}

std::optional<Bitmap> PhotoLoad::TakePreview() {
  std::lock_guard lock(mutex_);
  return std::exchange(preview_, std::nullopt);
}

bool PhotoLoad::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void PhotoLoad::Wait() {
  std::unique_lock lock(mutex_);
  finishedChanged_.wait(lock, [&] { return finished_; });
}

DecodedPhoto PhotoLoad::TakePhoto() {
  std::lock_guard lock(mutex_);
  if (error_) std::rethrow_exception(error_);
  return std::move(result_);
}

}  // namespace framix::image

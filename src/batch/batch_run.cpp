#include "batch/batch_run.h"

#include <algorithm>

#include "crop/crop_frame.h"
#include "format/ascii_case.h"
#include "image/jpeg_metadata.h"
#include "image/orientation.h"
#include "output/crop_metadata.h"
#include "output/lossless_crop.h"
#include "output/output_path.h"
#include "output/save_photo.h"
#include "platform/folder.h"

namespace framix::batch {

OutputNames::OutputNames(const std::vector<std::string>& photos) {
  for (const std::string& photo : photos) photos_.insert(Key(photo));
}

std::string OutputNames::Key(const std::string& path) {
  // Windows names ignore the letter case; taking a few more names as the same only ever
  // gives a numbered copy where none was needed.
  std::string key = format::AsciiLowerCase(path);
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

bool OutputNames::Free(const std::string& path) const {
  const std::string key = Key(path);
  return photos_.count(key) == 0 && taken_.count(key) == 0;
}

std::optional<std::string> OutputNames::Take(const std::string& planned, ExistingFile rule) {
  std::lock_guard lock(mutex_);
  std::string path = planned;
  // A photo of the batch, or another photo's crop from this batch, is never written over
  // nor counted as a file to keep: the crop takes a numbered copy's name.
  const bool ours = !Free(planned);
  if (ours || platform::IsFile(planned)) {
    if (!ours && rule == ExistingFile::Skip) return std::nullopt;
    if (ours || rule == ExistingFile::NumberedCopy) {
      for (int n = 2;; ++n) {
        path = output::NumberedCopyPath(planned, n);
        if (Free(path) && !platform::IsFile(path)) break;
      }
    }
  }
  taken_.insert(Key(path));
  return path;
}

namespace {

PhotoResult Ended(PhotoResult::Outcome outcome, std::string path = {}) {
  PhotoResult result;
  result.outcome = outcome;
  result.path = std::move(path);
  return result;
}

}  // namespace

PhotoResult CropPhoto(const std::string& photo, const BatchOptions& options, OutputNames& names,
                      const std::atomic<bool>& cancelled) {
  using Outcome = PhotoResult::Outcome;
  PhotoResult failed;
  if (cancelled.load()) return Ended(Outcome::Cancelled);
  std::optional<std::string> path;  // the name the crop is written under, once taken
  try {
    image::JpegDecoder decoder;
    decoder.SetCancelFlag(&cancelled);
    decoder.ReadFile(photo);
    decoder.CheckHeader();
    const image::JpegMetadata metadata = image::ReadJpegMetadata(decoder.FileBytes());
    const image::Orientation orientation = metadata.orientation;
    const int storedWidth = decoder.Width(), storedHeight = decoder.Height();
    const bool swap = image::SwapsAxes(orientation);
    const geometry::PixelSize upright{swap ? storedHeight : storedWidth,
                                      swap ? storedWidth : storedHeight};

    const bool lossless = options.lossless && options.save.size.WithoutScaling;
    std::optional<output::LosslessGrid> grid;
    if (lossless && !(grid = output::LosslessGridOf(metadata))) {
      failed.losslessRefused = true;
      return failed;
    }
    CropFrame frame;
    frame.Exists = true;
    frame.PhotoRect = BatchFrame(options, upright, grid).InPhoto();
    const output::SavePlan plan = output::PlanSave(frame, upright, photo, options.save);
    if (!plan.Saves()) {
      failed.refusal = plan.refusal;
      failed.emptyBox = plan.emptyBox;
      return failed;
    }
    // A crop that would be skipped costs no decode.
    if (options.existing == ExistingFile::Skip && platform::IsFile(plan.path)) {
      path = names.Take(plan.path, ExistingFile::Skip);
      if (!path) return Ended(Outcome::Skipped, plan.path);
    }
    // The name is taken once the crop is about to be written, so that a photo that fails
    // before leaves the name to the next.
    auto takeName = [&] {
      if (!path) path = names.Take(plan.path, options.existing);
      return path.has_value();
    };

    if (lossless) {
      if (!takeName()) return Ended(Outcome::Skipped, plan.path);
      output::SaveLosslessCrop(decoder.FileBytes(), *plan.source, options.metadata, *path);
      return Ended(Outcome::Saved, *path);
    }

    // Only the frame's pixels, as stored; turned upright as the window shows the photo.
    image::Bitmap pixels;
    decoder.DecodeRegion(pixels,
                         image::StoredRect(orientation, *plan.source, storedWidth, storedHeight));
    // The window shows such a photo with its missing part grey, for the user to judge; a
    // batch has nobody looking, and a crop with a grey part is no crop.
    if (decoder.DataEndedEarly())
      throw image::JpegError(image::JpegError::Reason::Damaged, "the file ends inside the frame");
    if (orientation != image::Orientation::Normal) {
      image::Bitmap turned;
      image::OrientBitmap(pixels, orientation, turned);
      pixels = std::move(turned);
    }
    output::CropMetadata crop = output::MetadataOf(metadata, options.metadata);
    crop.dotsPerInch = plan.dotsPerInch;
    if (!takeName()) return Ended(Outcome::Skipped, plan.path);
    output::SaveCroppedPhoto(pixels, {0, 0, pixels.Width(), pixels.Height()},
                             static_cast<int>(*plan.width), static_cast<int>(*plan.height),
                             plan.quality, *path, crop);
    return Ended(Outcome::Saved, *path);
  } catch (const image::JpegError& e) {
    if (e.GetReason() == image::JpegError::Reason::Cancelled) return Ended(Outcome::Cancelled);
    failed.openError = e;
  } catch (const output::LosslessCropError&) {
    failed.losslessRefused = true;
  } catch (...) {
    failed.saveError = std::current_exception();
    failed.path = path.value_or("");
  }
  return failed;
}

BatchRun::BatchRun(std::vector<std::string> photos, BatchOptions options, int workers)
    : photos_(std::move(photos)),
      options_(std::move(options)),
      workers_(std::max(1, workers)),
      names_(photos_) {}

BatchRun::~BatchRun() {
  Cancel();
  Wait();
}

void BatchRun::Start(Done done, std::function<void()> finished) {
  done_ = std::move(done);
  finishedCall_ = std::move(finished);
  const int workers = static_cast<int>(std::min<size_t>(size_t(workers_), photos_.size()));
  if (workers == 0) {
    if (finishedCall_) finishedCall_();
    return;
  }
  running_ = workers;
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

void BatchRun::Cancel() {
  cancelled_ = true;
}

void BatchRun::Wait() {
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
}

void BatchRun::Work() {
  for (size_t i = next_++; i < photos_.size(); i = next_++) {
    const PhotoResult result = CropPhoto(photos_[i], options_, names_, cancelled_);
    if (done_) done_(i, result);
  }
  if (--running_ == 0) {
    if (finishedCall_) finishedCall_();
  }
}

}  // namespace framix::batch

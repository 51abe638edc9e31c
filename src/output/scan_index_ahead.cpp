/*
 * Indexes a photo's JPEG scan on a lowered-priority worker and hands the result to the UI side.
 * Each Prepare makes a fresh Job shared by the object and its worker. The worker sets held and
 * done under the job's mutex, and Ready reads them under the same mutex. Replacing or clearing
 * job_ drops only the object's share, so a late worker finishes into a job nothing reads.
 */
#include "output/scan_index_ahead.h"

#include <mutex>
#include <optional>
#include <vector>

#include "image/jpeg_decoder.h"
#include "image/jpeg_metadata.h"
#include "platform/file_bytes.h"

namespace framix::output {

struct ScanIndexAhead::Job {
  std::mutex mutex;
  bool done = false;  // under mutex, as held
  std::shared_ptr<const Held> held;
};

namespace {

std::optional<image::JpegScanIndex> IndexOf(const std::vector<uint8_t>& bytes) {
  const image::JpegMetadata meta = image::ReadJpegMetadata(bytes);
  // Only upright photos with a frame header within the pixel limit are indexed. The product is
  // taken in 64 bits so it cannot overflow.
  if (meta.orientation != image::Orientation::Normal || !meta.frame ||
      uint64_t(meta.frame->width) * uint64_t(meta.frame->height) > image::kDefaultMaxPixels)
    return std::nullopt;
  auto layout = image::ReadScanLayout(bytes);
  if (!layout) return std::nullopt;
  return image::IndexJpegScan(bytes, std::move(*layout));
}

}  // namespace

void ScanIndexAhead::Prepare(platform::Threads& threads, const std::string& path) {
  auto job = std::make_shared<Job>();
  job_ = job;
  path_ = path;
  // The worker holds the job alone once it is replaced or cleared: its result is then
  // dropped with it.
  threads.StartLowered([job, path] {
    std::vector<uint8_t> bytes;
    std::optional<image::JpegScanIndex> index;
    if (platform::ReadWholeFile(path, bytes) == platform::ReadFileResult::Ok)
      index = IndexOf(bytes);
    std::shared_ptr<const Held> held;
    // A failed read or index leaves held null but still sets done, so Ready returns null for that
    // photo.
    if (index) held = std::make_shared<const Held>(Held{std::move(bytes), std::move(*index)});
    const std::lock_guard lock(job->mutex);
    job->held = std::move(held);
    job->done = true;
  });
}

void ScanIndexAhead::Clear() {
  job_.reset();
  path_.clear();
}

std::shared_ptr<const ScanIndexAhead::Held> ScanIndexAhead::Ready() const {
  if (!job_) return nullptr;
  const std::lock_guard lock(job_->mutex);
  return job_->done ? job_->held : nullptr;
}

}  // namespace framix::output

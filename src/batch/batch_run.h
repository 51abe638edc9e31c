#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_options.h"
#include "image/jpeg_decoder.h"
#include "output/save_plan.h"

namespace framix::batch {

// How one photo of a batch ended.
struct PhotoResult {
  enum class Outcome : uint8_t { Saved, Skipped, Failed, Cancelled };
  Outcome outcome = Outcome::Failed;
  // Saved: the file written; Skipped: the file of the output's name that was there.
  std::string path;
  // Failed: why, one of these.
  std::optional<image::JpegError> openError;  // not opened, or its decode failed
  output::SavePlan::Refusal refusal = output::SavePlan::Refusal::None;
  output::EmptyBox emptyBox = output::EmptyBox::None;
  bool losslessRefused = false;  // the transform will not take the photo
  std::exception_ptr saveError;  // writing failed: platform::FileError, std::bad_alloc …
};

// The output names of one batch, shared by its workers: a name is taken by one photo only,
// so two photos of the same name going to one folder never write over each other, and no
// output is written over a photo of the batch.
class OutputNames {
 public:
  explicit OutputNames(const std::vector<std::string>& photos);
  // The path a photo's crop is written to for the rule, or none to skip it (the file there
  // is kept); taken until the batch ends.
  std::optional<std::string> Take(const std::string& planned, ExistingFile rule);

 private:
  static std::string Key(const std::string& path);
  bool Free(const std::string& path) const;
  std::mutex mutex_;
  std::set<std::string> photos_, taken_;
};

// Crops one photo as every photo of a batch is cropped: the frame the options place on
// the upright photo, saved through the one save plan and the window's save (same pixels,
// metadata and file), decoding only the part of the photo the frame covers. Gives up
// (Cancelled, nothing written) while it decodes once cancelled turns true; a save under
// way ends whole.
PhotoResult CropPhoto(const std::string& photo, const BatchOptions& options, OutputNames& names,
                      const std::atomic<bool>& cancelled);

// Photos cropped one after another on workers of their own, two at a time (each holds at
// most one photo's file and its frame's pixels, so memory stays within two photos' load
// whatever the list's length). done hears of each photo as it ends, from a worker, in the
// order they end; finished once after the last, also after a cancel. Neither may throw.
// Destroying the run cancels it and joins the workers.
class BatchRun {
 public:
  static constexpr int kWorkers = 2;
  using Done = std::function<void(size_t index, const PhotoResult& result)>;

  BatchRun(std::vector<std::string> photos, BatchOptions options, int workers = kWorkers);
  ~BatchRun();
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

  void Start(Done done, std::function<void()> finished = {});
  // The photos not yet begun end as Cancelled; those being decoded give up, those being
  // written end whole.
  void Cancel();
  void Wait();

 private:
  void Work();
  const std::vector<std::string> photos_;
  const BatchOptions options_;
  const int workers_;
  OutputNames names_;
  Done done_;
  std::function<void()> finishedCall_;
  std::atomic<size_t> next_{0};
  std::atomic<int> running_{0};
  std::atomic<bool> cancelled_{false};
  std::vector<std::thread> threads_;
};

}  // namespace framix::batch

#pragma once

#include <memory>
#include <span>
#include <string>

#include "image/jpeg_scan_index.h"
#include "platform/threads.h"

namespace framix::output {

// The index of a photo's coded data (IndexJpegScan), made on a worker while the photo is
// framed, so that a lossless save cuts the frame at once instead of walking the data up to
// it first. The worker reads the file itself and keeps the bytes it indexed: the save reads
// the file again, and the index serves only a file that is still those very bytes.
class ScanIndexAhead {
 public:
  // Starts to read and index the file at path on a worker of lowered priority, in place of
  // the index before. A photo the cut does not take (not stored upright, or not of one
  // baseline scan, or larger than a photo this program opens) gets none.
  void Prepare(platform::Threads& threads, const std::string& path);
  // Forgets the index and the bytes it was made of.
  void Clear();
  // The file prepared or being prepared; empty after Clear.
  const std::string& Path() const { return path_; }
  // The index when it is ready and was made of exactly these bytes; null otherwise.
  std::shared_ptr<const image::JpegScanIndex> For(std::span<const uint8_t> file) const;

 private:
  struct Job;
  std::shared_ptr<Job> job_;
  std::string path_;
};

}  // namespace framix::output

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/jpeg_scan_index.h"
#include "platform/threads.h"

namespace framix::output {

// The index of a photo's coded data (IndexJpegScan), made on a worker while the photo is
// framed, so that a lossless save cuts the frame at once instead of walking the data up to
// it first. The worker reads the file itself, once the photo is on screen, and keeps the
// bytes it indexed: the save cuts those bytes, as the re-encoding save cuts the pixels on
// screen, without reading the file again.
class ScanIndexAhead {
 public:
  // What the worker made: the file's bytes as it read them, and their index.
  struct Held {
    std::vector<uint8_t> bytes;
    image::JpegScanIndex index;
  };

  // Starts to read and index the file at path on a worker of lowered priority, in place of
  // the index before. A photo the cut does not take (not stored upright, or not of one
  // baseline scan, or larger than a photo this program opens) gets none.
  void Prepare(platform::Threads& threads, const std::string& path);
  // Forgets the index and the bytes it was made of.
  void Clear();
  // The file prepared or being prepared; empty after Clear.
  const std::string& Path() const { return path_; }
  // The bytes and their index once the worker has made them; null before that, and for a
  // photo the cut does not take.
  std::shared_ptr<const Held> Ready() const;

 private:
  struct Job;
  std::shared_ptr<Job> job_;
  std::string path_;
};

}  // namespace framix::output

// JPEG files decoded ahead of the CatchImage calls that will ask for them, on one worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/media.h"
#include "media/ordered_worker.h"

namespace media {

class ImagePrefetch {
 public:
  using File = std::shared_ptr<const std::vector<std::uint8_t>>;
  // A file, or how to read it when its turn comes, and the limits DecodeJpeg is given for it.
  struct Job {
    File file;
    int maxWidth = 0, maxHeight = 0;
    std::function<File()> read;
  };
  // What DecodeJpeg(file, pixels, maxWidth, maxHeight, &fileWidth, &fileHeight, &reason) gave.
  struct Result {
    bool ok = false;
    Pixels pixels;
    int fileWidth = 0, fileHeight = 0;
    std::string reason;
    // A file read by the job: what it held, to know it again without keeping it.
    std::size_t readSize = 0, readHash = 0;
  };

  // Starts decoding the files in order, as DecodeJpeg would with each one's limits, holding at
  // most `ahead` results nobody has taken yet. Without a worker each is decoded when taken.
  ImagePrefetch(std::vector<Job> jobs, int ahead);
  // Stops the worker (within a row of the file it is decoding) and drops what nobody took.
  ~ImagePrefetch() = default;
  ImagePrefetch(const ImagePrefetch&) = delete;
  ImagePrefetch& operator=(const ImagePrefetch&) = delete;

  // The result for the next file in line when bytes are that file's contents and the limits are
  // its own, waiting for it if need be; nothing otherwise (the caller decodes the bytes itself,
  // and the line stays as it was, but for a file read by the job: that one is known by its
  // contents only once made, and is dropped when they differ).
  std::optional<Result> Take(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight);
  // True while the next file in line is still being decoded, so Take would wait.
  bool Busy();

 private:
  OrderedWorker<Job, Result> line_;
};

}  // namespace media

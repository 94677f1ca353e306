// The image prefetcher: a line of JPEG files decoded a few steps ahead on one worker.
#include "media/image_prefetch.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "media/decode.h"

namespace media {
namespace {

ImagePrefetch::Result Decode(const ImagePrefetch::Job& job, const std::atomic<bool>& cancelled) {
  ImagePrefetch::Result r;
  try {
    if (job.file)
      r.ok = DecodeJpeg(*job.file, r.pixels, job.maxWidth, job.maxHeight, &r.fileWidth, &r.fileHeight, &r.reason,
                        &cancelled);
  } catch (const std::bad_alloc&) {
    r = ImagePrefetch::Result{};  // the caller tries again itself, and keeps this cause if that fails too
    r.reason = kNotEnoughMemory;
  }
  return r;
}

}  // namespace

ImagePrefetch::ImagePrefetch(std::vector<Job> jobs, int ahead)
    : line_(std::move(jobs), Decode,
            {.worker = true, .ahead = static_cast<std::size_t>(std::max(1, ahead)), .behind = true}) {}

bool ImagePrefetch::Busy() { return line_.Busy(); }

std::optional<ImagePrefetch::Result> ImagePrefetch::Take(std::span<const std::uint8_t> bytes, int maxWidth,
                                                         int maxHeight) {
  return line_.TakeIf([&](const Job& next) {
    const File& file = next.file;
    return maxWidth == next.maxWidth && maxHeight == next.maxHeight && file && file->size() == bytes.size() &&
           (bytes.empty() || std::memcmp(file->data(), bytes.data(), bytes.size()) == 0);
  });
}

}  // namespace media

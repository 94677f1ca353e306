// The image prefetcher: one worker decoding a line of JPEG files a few steps ahead.
#include "media/image_prefetch.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "media/decode.h"
#include "media/threads.h"

namespace media {

ImagePrefetch::ImagePrefetch(std::vector<Job> jobs, int ahead)
    : jobs_(std::move(jobs)), results_(jobs_.size()), ahead_(std::max(1, ahead)) {
  // Without a worker nothing is decoded ahead: Take hands out nothing and the caller decodes.
  if (!TryStartThread(worker_, [this] { Work(); })) jobs_.clear();
}

ImagePrefetch::~ImagePrefetch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  cancel_ = true;
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void ImagePrefetch::Work() {
  YieldToGameThread();
  for (std::size_t i = 0; i < jobs_.size(); ++i) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || i < next_ + static_cast<std::size_t>(ahead_); });
      if (stop_) return;
      job = jobs_[i];
    }
    Result r;
    try {
      if (job.file)
        r.ok = DecodeJpeg(*job.file, r.pixels, job.maxWidth, job.maxHeight, &r.fileWidth, &r.fileHeight,
                          &r.reason, &cancel_);
    } catch (const std::bad_alloc&) {
      r = Result{};  // a failed decode: the caller tries again itself
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      results_[i] = std::move(r);
      done_ = i + 1;
    }
    changed_.notify_all();
  }
}

bool ImagePrefetch::Busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return next_ < jobs_.size() && done_ <= next_;
}

std::optional<ImagePrefetch::Result> ImagePrefetch::Take(std::span<const std::uint8_t> bytes, int maxWidth,
                                                         int maxHeight) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (next_ >= jobs_.size() || maxWidth != jobs_[next_].maxWidth || maxHeight != jobs_[next_].maxHeight)
    return std::nullopt;
  const File& file = jobs_[next_].file;
  // The file is never changed once given, so comparing it needs no lock; but the line does.
  if (!file || file->size() != bytes.size() ||
      (!bytes.empty() && std::memcmp(file->data(), bytes.data(), bytes.size()) != 0))
    return std::nullopt;
  const std::size_t mine = next_;
  changed_.wait(lock, [&] { return done_ > mine; });
  std::optional<Result> result = std::move(results_[mine]);
  results_[mine].reset();
  jobs_[mine].file.reset();
  ++next_;
  lock.unlock();
  changed_.notify_all();
  return result;
}

}  // namespace media

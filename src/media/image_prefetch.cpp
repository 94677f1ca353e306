// The image prefetcher: a line of JPEG files decoded a few steps ahead on one worker.
#include "media/image_prefetch.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "media/decode.h"

namespace media {
namespace {

std::size_t ContentHash(std::span<const std::uint8_t> bytes) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ImagePrefetch::Result Decode(const ImagePrefetch::Job& job, const std::atomic<bool>& cancelled) {
  ImagePrefetch::Result r;
  try {
    // A file the job reads is held only while it is decoded.
    const ImagePrefetch::File file = job.file ? job.file : job.read ? job.read() : nullptr;
    if (file && !job.file) r.readSize = file->size(), r.readHash = ContentHash(*file);
    if (file)
      r.ok = DecodeJpeg(*file, r.pixels, job.maxWidth, job.maxHeight, &r.fileWidth, &r.fileHeight, &r.reason,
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
  bool read = false;
  auto taken = line_.TakeIf([&](const Job& next) {
    if (maxWidth != next.maxWidth || maxHeight != next.maxHeight) return false;
    const File& file = next.file;
    read = !file && next.read;
    return read || (file && file->size() == bytes.size() &&
                    (bytes.empty() || std::memcmp(file->data(), bytes.data(), bytes.size()) == 0));
  });
  if (taken && read && (taken->readSize != bytes.size() || taken->readHash != ContentHash(bytes))) return std::nullopt;
  return taken;
}

}  // namespace media

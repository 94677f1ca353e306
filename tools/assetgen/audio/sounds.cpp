// The sound module of the generator: renders the sounds and encodes them as Ogg Vorbis.
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../common/workers.h"
#include "../modules.h"
#include "formats/asset_manifest.h"
#include "pieces.h"
#include "vorbis_writer.h"

namespace assetgen {

void MakeSounds(AssetList& pack) {
  struct Job {
    const formats::manifest::Entry& entry;
    std::function<audio::Stereo()> render;
    double quality;
    bool loop;
  };
  namespace m = formats::manifest;
  // In the pack's order, which also gives each its stream serial.
  const std::vector<Job> jobs = {
      {m::kMenuMusic, audio::MenuMusic, 0.4, true},
      {m::kInGameMusic, audio::InGameMusic, 0.4, false},
      {m::kCompleteMusic, audio::CompleteMusic, 0.45, false},
      {m::kClickSound, audio::PopSound, 0.5, false},
      {m::kChimeSound, [] { return audio::DingSound(0); }, 0.5, false},
      {m::kInGameHarpMusic, audio::InGameHarpMusic, 0.4, false},
      {m::kInGamePianoMusic, audio::InGamePianoMusic, 0.4, false},
      {m::kInGameStillMusic, audio::InGameStillMusic, 0.4, false},
      {m::kChimeSound2, [] { return audio::DingSound(1); }, 0.5, false},
      {m::kChimeSound3, [] { return audio::DingSound(2); }, 0.5, false},
      {m::kChimeSound4, [] { return audio::DingSound(3); }, 0.5, false},
  };
  // The sounds are rendered and encoded by a few workers, each taking the next job in turn: a
  // piece holds its whole mix (about 100 MB) until it is encoded, so no more are made at once than
  // there are processors. No job shares state with another, so the bytes do not depend on the
  // schedule or on how many workers there are.
  std::vector<std::vector<std::uint8_t>> encoded(jobs.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(jobs.size());
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      try {
        encoded[i] = audio::EncodeVorbis(jobs[i].render(), jobs[i].quality, 0x46524b00 + static_cast<int>(i),
                                         std::string(jobs[i].entry.name), jobs[i].loop);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  const std::size_t workers = std::min<std::size_t>(jobs.size(), static_cast<std::size_t>(UsableProcessors()));
  std::vector<std::thread> threads;
  for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  for (std::size_t i = 0; i < jobs.size(); ++i) pack.push_back({std::string(jobs[i].entry.name), std::move(encoded[i])});
}

}  // namespace assetgen

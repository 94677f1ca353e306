// The sound module of the generator: renders the sounds and encodes them as Ogg Vorbis.
#include <functional>
#include <string>
#include <thread>
#include <vector>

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
  // In the pack's order, which also gives each its seed.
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
  // Each sound is rendered and encoded on its own thread; none shares state with another, so the
  // bytes do not depend on the schedule.
  std::vector<std::vector<std::uint8_t>> encoded(jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    threads.emplace_back([&, i] {
      encoded[i] = audio::EncodeVorbis(jobs[i].render(), jobs[i].quality, 0x46524b00 + static_cast<int>(i), std::string(jobs[i].entry.name),
                                         jobs[i].loop);
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < jobs.size(); ++i) pack.push_back({std::string(jobs[i].entry.name), std::move(encoded[i])});
}

}  // namespace assetgen

// The sounds of the asset pack: format, length, level, clean ends and seamless loops.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/asset_manifest.h"
#include "formats/pack.h"

namespace {

constexpr std::uint64_t kSoundLimit = formats::manifest::kFontSoundLimit;
constexpr double kFullScale = 32768.0;

struct Decoded {
  long rate = 0;
  int channels = 0;
  std::vector<float> left, right;  // -1 to 1
  std::size_t Frames() const { return left.size(); }
  double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
};

struct Memory {
  const std::vector<std::uint8_t>* bytes;
  std::size_t position = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  const std::size_t left = m->bytes->size() - m->position;
  const std::size_t n = size == 0 ? 0 : std::min(count, left / size);
  std::memcpy(out, m->bytes->data() + m->position, n * size);
  m->position += n * size;
  return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  const auto size = static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->position) + offset
                                                                    : size + offset;
  if (to < 0 || to > size) return -1;
  m->position = static_cast<std::size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->position); }

std::optional<Decoded> Decode(const std::vector<std::uint8_t>& bytes) {
  Memory memory{&bytes};
  OggVorbis_File file;
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
  Decoded d;
  const vorbis_info* info = ov_info(&file, -1);
  d.rate = info->rate;
  d.channels = info->channels;
  std::vector<std::int16_t> pcm(8192);
  int section = 0;
  for (;;) {
    long got = ov_read(&file, reinterpret_cast<char*>(pcm.data()), static_cast<int>(pcm.size() * 2), 0, 2, 1, &section);
    if (got < 0) {
      ov_clear(&file);
      return std::nullopt;
    }
    if (got == 0) break;
    const std::size_t samples = static_cast<std::size_t>(got) / 2;
    if (d.channels != 2) continue;  // rejected by the caller; no need to keep samples
    for (std::size_t i = 0; i + 1 < samples; i += 2) {
      d.left.push_back(static_cast<float>(pcm[i] / kFullScale));
      d.right.push_back(static_cast<float>(pcm[i + 1] / kFullScale));
    }
  }
  ov_clear(&file);
  return d;
}

struct SoundCase {
  const char* name;
  double minSeconds, maxSeconds;
  bool loop;
};

const SoundCase kSounds[] = {
    {"music_menu.ogg", 180.0, 600.0, true},
    {"music_ingame.ogg", 180.0, 300.0, false},
    {"music_ingame_harp.ogg", 180.0, 300.0, false},
    {"music_ingame_piano.ogg", 180.0, 300.0, false},
    {"music_ingame_still.ogg", 180.0, 300.0, false},
    {"music_complete.ogg", 5.0, 20.0, false},
    {"ui_menu_popup_02.ogg", 0.01, 0.15, false},
    {"chimes_magic_bell_ding_1.ogg", 1.0, 2.0, false},
    {"chimes_magic_bell_ding_2.ogg", 1.0, 2.0, false},
    {"chimes_magic_bell_ding_3.ogg", 1.0, 2.0, false},
    {"chimes_magic_bell_ding_4.ogg", 1.0, 2.0, false},
};

double Decibels(double linear) { return 20.0 * std::log10(std::max(linear, 1e-12)); }

double PeakOf(const std::vector<float>& v, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  for (std::size_t i = from; i < to && i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
  return peak;
}

double RmsOf(const std::vector<float>& v, std::size_t from, std::size_t to) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t i = from; i < to && i < v.size(); ++i, ++n) sum += double(v[i]) * v[i];
  return n ? std::sqrt(sum / n) : 0.0;
}

// Every sound decoded once for the whole program: decoding four minutes of Vorbis is not free.
class Sounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto pack = formats::PackReader::Open(FROSTKELD_DATA_DIR "/Frostkeld.data");
    if (!pack) return;
    packOpened_ = true;
    for (const SoundCase& c : kSounds) {
      const formats::PackEntry* entry = pack->Find(c.name);
      if (!entry) continue;
      sizes_[c.name] = entry->size;
      auto bytes = pack->Read(c.name, kSoundLimit);
      if (!bytes) continue;
      if (auto decoded = Decode(*bytes)) decoded_[c.name] = std::move(*decoded);
    }
  }

  static const Decoded* Get(const char* name) {
    auto it = decoded_.find(name);
    return it == decoded_.end() ? nullptr : &it->second;
  }

  static inline bool packOpened_ = false;
  static inline std::map<std::string, std::uint64_t> sizes_;
  static inline std::map<std::string, Decoded> decoded_;
};

TEST_F(Sounds, EachIsStereoVorbisOfItsLengthWithinTheLimitAndLevel) {
  ASSERT_TRUE(packOpened_) << FROSTKELD_DATA_DIR "/Frostkeld.data";
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sizes_.count(c.name)) << "missing from the pack";
    EXPECT_LE(sizes_[c.name], kSoundLimit);
    const Decoded* d = Get(c.name);
    ASSERT_NE(d, nullptr) << "does not decode";
    EXPECT_EQ(d->rate, 44100);
    ASSERT_EQ(d->channels, 2);
    EXPECT_GE(d->Seconds(), c.minSeconds);
    EXPECT_LE(d->Seconds(), c.maxSeconds);
    const double peak = std::max(PeakOf(d->left, 0, d->Frames()), PeakOf(d->right, 0, d->Frames()));
    EXPECT_LE(Decibels(peak), -1.0) << "peak";
    // Audible, not a near-silent placeholder.
    const double rms = std::hypot(RmsOf(d->left, 0, d->Frames()), RmsOf(d->right, 0, d->Frames())) / std::sqrt(2.0);
    EXPECT_GE(Decibels(rms), -35.0) << "RMS";
    // A little stereo width: the two sides are not one signal.
    double difference = 0.0;
    for (std::size_t i = 0; i < d->Frames(); ++i) difference = std::max(difference, double(std::fabs(d->left[i] - d->right[i])));
    EXPECT_GT(difference, 0.01) << "mono";
  }
}

// The loop point must not click: the jump from the last frame to the first is no larger than
// the signal's own steps around it (the 99th percentile of those within 50 ms either side, so a
// jump that stands out among ordinary motion fails). Nor may the sound drop out there: the head
// must not be quieter than the tail (a start rendered from silence, without the end's ringing
// notes), and the tail not far quieter than the head (silence left after the last bar). The head
// may be louder, as a new bar begins on it.
TEST_F(Sounds, LoopsJoinTheirEndToTheirStartWithoutAStepOrALevelChange) {
  for (const SoundCase& c : kSounds) {
    if (!c.loop) continue;
    SCOPED_TRACE(c.name);
    const Decoded* d = Get(c.name);
    ASSERT_NE(d, nullptr);
    const std::size_t n = d->Frames(), window = 2205;  // 50 ms
    ASSERT_GT(n, 4 * window);
    for (const std::vector<float>* side : {&d->left, &d->right}) {
      const std::vector<float>& v = *side;
      std::vector<float> steps;
      for (std::size_t i = n - window; i + 1 < n; ++i) steps.push_back(std::fabs(v[i + 1] - v[i]));
      for (std::size_t i = 0; i + 1 < window; ++i) steps.push_back(std::fabs(v[i + 1] - v[i]));
      const auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
      std::nth_element(steps.begin(), p99, steps.end());
      const float seam = std::fabs(v[0] - v[n - 1]);
      EXPECT_LE(seam, *p99) << "step at the seam " << seam << ", 99th percentile of the steps near it " << *p99;
      const double tail = RmsOf(v, n - window, n), head = RmsOf(v, 0, window);
      EXPECT_GE(Decibels(head), Decibels(tail) - 3.0) << "head " << Decibels(head) << " dB, tail " << Decibels(tail) << " dB";
      EXPECT_GE(Decibels(tail), Decibels(head) - 10.0) << "head " << Decibels(head) << " dB, tail " << Decibels(tail) << " dB";
    }
  }
}

// One-shot sounds start and end at silence, so they never click when they begin or stop.
TEST_F(Sounds, OneShotsBeginAndEndAtSilence) {
  for (const SoundCase& c : kSounds) {
    if (c.loop) continue;
    SCOPED_TRACE(c.name);
    const Decoded* d = Get(c.name);
    ASSERT_NE(d, nullptr);
    const std::size_t n = d->Frames(), edge = 88;  // 2 ms
    ASSERT_GT(n, 4 * edge);
    for (const std::vector<float>* side : {&d->left, &d->right}) {
      const double whole = PeakOf(*side, 0, n);
      EXPECT_LE(std::fabs((*side)[0]), 0.01) << "first sample";
      EXPECT_LE(PeakOf(*side, 0, edge / 4), 0.25 * whole) << "onset of the first half millisecond";
      EXPECT_LE(PeakOf(*side, n - edge, n), 0.01) << "last 2 ms";
    }
  }
}

}  // namespace

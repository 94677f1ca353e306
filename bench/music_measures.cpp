// Measures of the music over an hour of play: how often each in-game piece and each 20-second
// stretch of it is heard through the game's own playlist rule, and per piece its length,
// integrated loudness, peak, stereo width and how much of it nearly repeats itself.
//   bench_music [PACK] [--looped]
// --looped measures the in-game music as a single looped track with no quiet (the older rule).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "formats/pack.h"
#include "media/sound_data.h"
#include "presentation/music.h"
#include "state/game.h"

namespace {

// Each piece is decoded and measured first, because the simulated hour needs the true lengths. The
// hour then advances a clock by whole pieces and the quiet between them, counting starts and
// stretches, and the report joins these counts to the measures by sound number. Only in-game
// pieces that could be read and decoded enter the playlist; the menu and completion tracks are
// measured but not played.
constexpr double kRate = media::kMixRate;
constexpr double kHourSeconds = 3600.0, kStretchSeconds = 20.0, kWindowSeconds = 5.0;

const std::map<int, const char*> kPieceFiles = {
    {state::sound::kInGameMusic, "music_ingame.ogg"},
    {state::sound::kInGameHarp, "music_ingame_harp.ogg"},
    {state::sound::kInGamePiano, "music_ingame_piano.ogg"},
    {state::sound::kInGameStill, "music_ingame_still.ogg"},
};

// A second-order filter with its coefficients already divided by a0. The last two inputs and
// outputs stay in the object, so one instance serves one channel and must get its samples in
// order.
struct Biquad {
  double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values move first; otherwise x2 and y2 would receive the new sample.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// K-weighted, gated integrated loudness in LUFS (the broadcast meters' measure).
double Loudness(const std::vector<float>& left, const std::vector<float>& right) {
  // Builds the two K-weighting stages, a high shelf and then a high-pass, from the mix rate. Each
  // call returns filters with empty memory, so left and right do not share state.
  const auto stages = [] {
    const double k = std::tan(M_PI * 1681.97445 / kRate), g = std::pow(10.0, 3.99984 / 20.0), q = 0.70718;
    const double vb = std::pow(g, 0.49967), a0 = 1 + k / q + k * k;
    const double kp = std::tan(M_PI * 38.13547 / kRate), qp = 0.50033, p0 = 1 + kp / qp + kp * kp;
    return std::vector<Biquad>{{(g + vb * k / q + k * k) / a0, 2 * (k * k - g) / a0, (g - vb * k / q + k * k) / a0,
                                2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0},
                               {1, -2, 1, 2 * (kp * kp - 1) / p0, (1 - kp / qp + kp * kp) / p0}};
  };
  auto l = stages(), r = stages();
  // A tenth of a second: 4800 samples at a rate of 48000.
  const std::size_t hop = static_cast<std::size_t>(kRate / 10);
  std::vector<double> hops;
  double sum = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const double a = l[1].Step(l[0].Step(left[i])), b = r[1].Step(r[0].Step(right[i]));
    sum += a * a + b * b;
    // Stores the mean power of each full tenth, both channels added together; an unfinished tenth
    // at the end is dropped.
    if ((i + 1) % hop == 0) hops.push_back(sum / static_cast<double>(hop)), sum = 0;
  }
  std::vector<double> blocks;
  // A block is four tenths long and moves on by one, so neighbours overlap by three quarters. Ten
  // hops give seven blocks, and fewer than four give none.
  for (std::size_t i = 3; i < hops.size(); ++i) blocks.push_back((hops[i] + hops[i - 1] + hops[i - 2] + hops[i - 3]) / 4);
  // The floor keeps the logarithm finite for silence, which comes out near -200.7.
  const auto lufs = [](double p) { return -0.691 + 10 * std::log10(std::max(p, 1e-20)); };
  const auto mean = [&](double gate) {
    double t = 0;
    int n = 0;
    for (double b : blocks)
      if (lufs(b) > gate) t += b, ++n;
    return n ? t / n : 0.0;
  };
  // Gated twice: the blocks above -70 give a first mean, then those above that mean less 10 give
  // the result. A first mean of -20 sets the second gate at -30, so quiet passages do not pull the
  // figure down.
  return lufs(mean(lufs(mean(-70.0)) - 10.0));
}

// The share of 5-second windows whose note spectrum (61 semitones from C2, by Goertzel on the
// mid signal) nearly matches that of another window at least 10 s away.
double SelfSimilarity(const std::vector<float>& mid) {
  const std::size_t window = static_cast<std::size_t>(kWindowSeconds * kRate);
  const std::size_t decimate = 4;  // notes to C7 stay well below the lowered Nyquist
  std::vector<std::vector<double>> spectra;
  // Windows lie end to end, and a tail shorter than five seconds is left out.
  for (std::size_t start = 0; start + window <= mid.size(); start += window) {
    std::vector<double> s;
    for (int note = 36; note <= 96; ++note) {
      // Note 69 is 440 Hz and twelve notes make an octave, so note 36 is about 65.4 Hz. The angle
      // is for one step of the loop below, hence the factor decimate.
      const double w = 2 * M_PI * 440.0 * std::exp2((note - 69) / 12.0) * decimate / kRate, c = 2 * std::cos(w);
      double s1 = 0, s2 = 0;
      for (std::size_t i = start; i < start + window; i += decimate) {
        const double s0 = mid[i] + c * s1 - s2;
        s2 = s1, s1 = s0;
      }
      // The note's strength comes from the last two filter states. Rounding can push the power
      // slightly below zero, so it is clamped before the root; the logarithm keeps loud notes from
      // dominating.
      s.push_back(std::log1p(1000.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / window));
    }
    double norm = 0;
    for (double v : s) norm += v * v;
    // Scaled to unit length, so the dot product below is the cosine of the angle between two
    // spectra. A silent window stays all zeros and matches nothing.
    for (double& v : s) v /= std::sqrt(std::max(norm, 1e-20));
    spectra.push_back(s);
  }
  int matched = 0;
  for (std::size_t i = 0; i < spectra.size(); ++i)
    for (std::size_t j = 0; j < spectra.size(); ++j) {
      // Windows are five seconds apart, so an index distance of 2 means starts 10 s apart. The
      // larger index comes first because the unsigned difference would wrap.
      if ((i > j ? i - j : j - i) < 2) continue;
      double dot = 0;
      for (std::size_t k = 0; k < spectra[i].size(); ++k) dot += spectra[i][k] * spectra[j][k];
      if (dot > 0.985) {
        ++matched;
        // One match is enough; stopping here counts each window at most once and keeps the share
        // within 1.
        break;
      }
    }
  return spectra.empty() ? 0.0 : static_cast<double>(matched) / static_cast<double>(spectra.size());
}

struct Piece {
  // The playlist's sound number, or -1 for a track outside it.
  int sound;
  std::string name;
  double seconds = 0, loudness = 0, peakDb = 0, similar = 0;
  // Stereo width: the side's energy against the middle's, and how alike the channels move
  // (1 is mono, 0 unrelated).
  double sideDb = 0, correlation = 0;
};

// Fills in the figures only once reading and decoding have succeeded; on false p is unchanged and
// the caller drops it.
bool Measure(formats::PackReader& pack, Piece& p) {
  const auto bytes = pack.Read(p.name, 15728640);
  if (!bytes) return false;
  media::Pcm pcm;
  if (!media::DecodeOgg(*bytes, pcm)) return false;
  const std::size_t n = pcm.Frames();
  std::vector<float> left(n), right(n), mid(n);
  double peak = 0, midEnergy = 0, sideEnergy = 0, ll = 0, rr = 0, lr = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Samples are interleaved left, right; dividing by 32768 maps the 16-bit range to -1 up to
    // just under 1.
    left[i] = pcm.stereo[2 * i] / 32768.0f, right[i] = pcm.stereo[2 * i + 1] / 32768.0f;
    mid[i] = 0.5f * (left[i] + right[i]);
    peak = std::max({peak, std::fabs(double(left[i])), std::fabs(double(right[i]))});
    const double l = left[i], r = right[i], side = 0.5 * (l - r);
    midEnergy += double(mid[i]) * mid[i], sideEnergy += side * side;
    ll += l * l, rr += r * r, lr += l * r;
  }
  // With left 0.5 and right 0.3 the middle is 0.4 and the side 0.1, an energy ratio of 0.0625 or
  // about -12 dB. The floors keep mono and silent pieces finite.
  p.sideDb = 10 * std::log10(std::max(sideEnergy, 1e-12) / std::max(midEnergy, 1e-12));
  // A silent channel would divide by zero, so it counts as fully alike.
  p.correlation = ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1.0;
  p.seconds = static_cast<double>(n) / kRate;
  p.loudness = Loudness(left, right);
  p.peakDb = 20 * std::log10(std::max(peak, 1e-9));
  p.similar = SelfSimilarity(mid);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string packPath = FROSTKELD_DATA_DIR "/Frostkeld.data";
  bool looped = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--looped") == 0) looped = true;
    else packPath = argv[i];
  }
  auto pack = formats::PackReader::Open(packPath);
  if (!pack) {
    std::fprintf(stderr, "cannot open %s\n", packPath.c_str());
    return 1;
  }
  std::vector<Piece> pieces;
  // Maps a sound number to its place in pieces, for measured in-game pieces only.
  std::map<int, std::size_t> index;
  for (const auto& [sound, name] : kPieceFiles) {
    if (looped && sound != state::sound::kInGameMusic) continue;
    Piece p{sound, name};
    if (!Measure(*pack, p)) continue;
    index[sound] = pieces.size();
    pieces.push_back(p);
  }
  for (const char* other : {"music_menu.ogg", "music_complete.ogg"}) {
    Piece p{-1, other};
    if (Measure(*pack, p)) pieces.push_back(p);
  }

  // An hour through the rule: each piece whole, then its quiet (or, looped, the track again).
  state::InGameMusic music;
  // Replaces the playlist with the measured pieces, so each one drawn has a known length.
  music.pieces.items.clear();
  for (const auto& [sound, at] : index) music.pieces.items.push_back(sound);
  std::sort(music.pieces.items.begin(), music.pieces.items.end());
  // A fixed seed makes the simulated hour repeat from run to run.
  music.pieces.random.Seed(26);
  std::map<int, int> starts;
  std::map<std::pair<int, int>, int> stretches;
  double t = 0, quiet = 0;
  while (t < kHourSeconds) {
    const int sound = looped ? state::sound::kInGameMusic : presentation::NextPiece(music);
    const Piece& p = pieces[index.at(sound)];
    ++starts[sound];
    // A stretch counts if it begins within both the piece and the hour, even when cut short. A 70
    // s piece starting at 3550 s counts three: those at 3550, 3570 and 3590, but not 3610.
    for (int s = 0; s * kStretchSeconds < p.seconds && t + s * kStretchSeconds < kHourSeconds; ++s) ++stretches[{sound, s}];
    t += p.seconds;
    if (!looped) {
      const double q = static_cast<double>(presentation::DrawQuietMs(music)) / 1000.0;
      t += q, quiet += q;
    }
  }
  int most = 0;
  for (const auto& [key, count] : stretches) most = std::max(most, count);

  std::printf("%-26s %8s %9s %8s %9s %8s %6s %7s %12s\n", "piece", "length", "LUFS", "peak dB", "similar",
              "side dB", "L/R", "heard", "most/stretch");
  for (const Piece& p : pieces) {
    int pieceMost = 0;
    for (const auto& [key, count] : stretches)
      if (key.first == p.sound) pieceMost = std::max(pieceMost, count);
    // The sign test keeps -1 from being looked up in starts, where it would add an entry.
    std::printf("%-26s %7.1fs %9.2f %8.2f %8.0f%% %8.1f %6.2f %7d %12d\n", p.name.c_str(), p.seconds, p.loudness,
                p.peakDb, 100 * p.similar, p.sideDb, p.correlation, p.sound >= 0 ? starts[p.sound] : 0, pieceMost);
  }
  std::printf("in an hour: %.0f s of quiet; no 20-second stretch heard more than %d times\n", quiet, most);
  return 0;
}

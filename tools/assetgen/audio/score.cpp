// Placing notes on a track and finishing it.
#include "score.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::audio {

namespace {

// How long a loop's room rings on past its end into its head: by then far below hearing.
constexpr double kLoopRingSeconds = 8.0;

}  // namespace

// The length is turned into frames and rounded once: at 44100 Hz and 120 bpm a beat is 22050
// frames, so 16 beats make 352800. room_ is given mix_.Size(), and members are initialised in the
// order the class declares them, so mix_ has to stay declared above room_.
Track::Track(double bpm, double beats, bool loop, RoomSound room)
    : framesPerBeat_(kRate * 60.0 / bpm),
      beatSeconds_(60.0 / bpm),
      loop_(loop),
      mix_(static_cast<std::size_t>(std::lround(beats * kRate * 60.0 / bpm))),
      room_(room.size, room.damping, room.wet, mix_.Size()) {}

// Each beat is converted on its own rather than summed from earlier ones, so rounding never builds
// up along a piece. Beats below zero land on frame 0.
std::size_t Track::At(double beat) const {
  return static_cast<std::size_t>(std::lround(std::max(0.0, beat) * framesPerBeat_));
}

void Track::Add(const std::vector<float>& mono, double beat, double gain, double pan, double send) {
  MixInto(mix_, mono, At(beat), gain, pan, loop_);
  if (send <= 0.0) return;
  const PanGains g = Pan(pan);
  const double level = gain * send;
  AddSend(mono.data(), mono.data(), mono.size(), At(beat),
          {static_cast<float>(g.left * level), static_cast<float>(g.right * level)});
}

void Track::Add(const Stereo& stereo, double beat, double gain, double send) {
  MixInto(mix_, stereo, At(beat), gain, loop_);
  if (send <= 0.0) return;
  const float level = static_cast<float>(gain * send);
  AddSend(stereo.left.data(), stereo.right.data(), stereo.Size(), At(beat), {level, level});
}

void Track::AddSend(const float* left, const float* right, std::size_t frames, std::size_t start, PanGains gains) {
  // Frames before sendStart_ have been through the room and erased, and the unsigned start -
  // sendStart_ below would wrap to a huge index.
  if (start < sendStart_) throw std::logic_error("a note starts before the settled part of its track");
  // A one-off track's send ends with it; a loop's runs on past its end, the room's answer wrapping.
  if (!loop_) frames = start >= mix_.Size() ? 0 : std::min(frames, mix_.Size() - start);
  if (frames == 0) return;
  const std::size_t from = start - sendStart_;
  if (send_.Size() < from + frames) {
    send_.left.resize(from + frames, 0.0f);
    send_.right.resize(from + frames, 0.0f);
  }
  float* sendLeft = send_.left.data() + from;
  float* sendRight = send_.right.data() + from;
  for (std::size_t i = 0; i < frames; ++i) {
    sendLeft[i] += gains.left * left[i];
    sendRight[i] += gains.right * right[i];
  }
}

// Feeds the room every frame from sendStart_ to upTo in order, with silence where the send has run
// out, so the tail keeps ringing. For a loop of 1000 frames, frame 1250 sounds at frame 250 of the
// mix.
void Track::Hear(std::size_t upTo) {
  const std::size_t size = mix_.Size();
  if (size == 0 || upTo <= sendStart_) return;
  for (std::size_t frame = sendStart_; frame < upTo; ++frame) {
    const std::size_t k = frame - sendStart_;
    const bool sent = k < send_.Size();
    const std::size_t at = frame < size ? frame : frame % size;  // only a loop passes its end
    room_.Add(sent ? send_.left[k] : 0.0f, sent ? send_.right[k] : 0.0f, at, mix_.left[at], mix_.right[at]);
  }
  // The send may be shorter than the stretch just heard: with 300 frames held and upTo 1000 beyond
  // sendStart_, 300 are erased, yet sendStart_ still moves the full 1000.
  const auto heard = static_cast<std::ptrdiff_t>(std::min(upTo - sendStart_, send_.Size()));
  send_.left.erase(send_.left.begin(), send_.left.begin() + heard);
  send_.right.erase(send_.right.begin(), send_.right.begin() + heard);
  sendStart_ = upTo;
}

// A one-off track is held to its own length because Hear would wrap later frames into its head.
void Track::Settle(double beat) { Hear(loop_ ? At(beat) : std::min(At(beat), mix_.Size())); }

Stereo& Track::Finish() {
  if (loop_) {
    Hear(std::max(mix_.Size(), sendStart_ + send_.Size()) + Frames(kLoopRingSeconds));
  } else {
    Hear(mix_.Size());
  }
  send_ = Stereo();
  return mix_;
}

std::vector<double> ChordHz(const Chord& chord) {
  std::vector<double> hz;
  for (int pitch : chord) hz.push_back(MidiToHz(pitch));
  return hz;
}

void Master(Track& track, double rmsTarget, double peakTarget) {
  Stereo& mix = track.Finish();
  LimitWidth(mix, kMusicSideDb);
  const double rms = Rms(mix), peak = Peak(mix);
  if (rms <= 0.0 || peak <= 0.0) return;
  // The smaller gain wins, so the peak limit beats the RMS target. With RMS 0.1 aiming for 0.2
  // (gain 2) and peak 0.5 limited to 0.7 (gain 1.4), the mix is scaled by 1.4 and its RMS ends at
  // 0.14.
  Scale(mix, std::min(rmsTarget / rms, peakTarget / peak));
}

void MasterToLoudness(Track& track, double loudness, double peakTarget) {
  Stereo& mix = track.Finish();
  if (!track.Loop()) FadeEnds(mix, Frames(0.01), Frames(6.0));  // the last chord dies away
  LimitWidth(mix, kMusicSideDb);
  const double measured = IntegratedLoudness(mix), peak = Peak(mix);
  if (measured <= -70.0 || peak <= 0.0) return;
  // The loudness gap is in decibels, so it becomes a linear factor first: from -29 to -23 LUFS is
  // 6 dB, about 2.0.
  Scale(mix, std::min(std::pow(10.0, (loudness - measured) / 20.0), peakTarget / peak));
}

}  // namespace assetgen::audio

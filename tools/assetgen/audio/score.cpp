// Placing notes on a track and finishing it.
#include "score.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

Track::Track(double bpm, double beats, bool loop)
    : framesPerBeat_(kRate * 60.0 / bpm),
      beatSeconds_(60.0 / bpm),
      loop_(loop),
      mix_(static_cast<std::size_t>(std::lround(beats * kRate * 60.0 / bpm))),
      send_(mix_.Size()) {}

std::size_t Track::At(double beat) const {
  return static_cast<std::size_t>(std::lround(std::max(0.0, beat) * framesPerBeat_));
}

void Track::Add(const std::vector<float>& mono, double beat, double gain, double pan, double send) {
  MixInto(mix_, mono, At(beat), gain, pan, loop_);
  if (send > 0.0) MixInto(send_, mono, At(beat), gain * send, pan, loop_);
}

void Track::Add(const Stereo& stereo, double beat, double gain, double send) {
  MixInto(mix_, stereo, At(beat), gain, loop_);
  if (send > 0.0) MixInto(send_, stereo, At(beat), gain * send, loop_);
}

std::vector<double> ChordHz(const Chord& chord) {
  std::vector<double> hz;
  for (int pitch : chord) hz.push_back(MidiToHz(pitch));
  return hz;
}

void Master(Track& track, double roomSize, double damping, double wet, double rmsTarget, double peakTarget) {
  Stereo& mix = track.Mix();
  AddReverb(mix, track.Send(), roomSize, damping, wet, track.Loop());
  LimitWidth(mix, kMusicSideDb);
  const double rms = Rms(mix), peak = Peak(mix);
  if (rms <= 0.0 || peak <= 0.0) return;
  Scale(mix, std::min(rmsTarget / rms, peakTarget / peak));
}

void MasterToLoudness(Track& track, double roomSize, double damping, double wet, double loudness, double peakTarget) {
  Stereo& mix = track.Mix();
  AddReverb(mix, track.Send(), roomSize, damping, wet, track.Loop());
  if (!track.Loop()) FadeEnds(mix, Frames(0.01), Frames(6.0));  // the last chord dies away
  LimitWidth(mix, kMusicSideDb);
  const double measured = IntegratedLoudness(mix), peak = Peak(mix);
  if (measured <= -70.0 || peak <= 0.0) return;
  Scale(mix, std::min(std::pow(10.0, (loudness - measured) / 20.0), peakTarget / peak));
}

}  // namespace assetgen::audio

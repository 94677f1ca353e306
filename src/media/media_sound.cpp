// Media layer: the sound subsystem on one SDL audio device, or silent when there is none.
#include "media/media_impl.h"
#include "media/sound_data.h"
#include "media/threads.h"
#include "media/trouble.h"

namespace media {
namespace {

void AudioCallback(void* userdata, Uint8* stream, int length) {
  static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

}  // namespace

bool Media::InitSound() {
  Impl& m = *impl_;
  if (m.soundReady) return true;
  m.soundReady = true;
  m.lastAdvance = std::chrono::steady_clock::now();
  // No audio at all (no driver, no device) still leaves a working, silent mixer.
  if (!m.audio) m.audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!m.audio) return true;
  SDL_AudioSpec& want = m.deviceSpec;
  want = {};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // Each callback mixes 46 ms: half the wake-ups of 1024 frames, which cost more than the mixing
  // on a still screen, while a click's sound still starts within about that time.
  want.samples = 2048;
  want.callback = AudioCallback;
  want.userdata = &m.mixer;
  m.OpenSoundDevice();
  // A sound server that is not up yet (a game started with the session) may be soon; till
  // then time passes for the sounds as without any device.
  if (!m.device) {
    m.LoseSoundDevice();
    m.soundsStandStill = false;
  }
  return true;
}

void Media::Impl::OpenSoundDevice() {
  FinishClosingSoundDevice();
  SDL_AudioSpec have{};
  // SDL converts to whatever the device really runs at.
  device = SDL_OpenAudioDevice(nullptr, 0, &deviceSpec, &have, 0);
  if (device) SDL_PauseAudioDevice(device, 0);
}

// A device that went away (unplugged, the sound server gone) or would not open again: the sounds
// stand where they were and the device is asked for again, less often each time it is refused.
void Media::Impl::LoseSoundDevice() {
  if (device) SDL_CloseAudioDevice(device);
  device = 0;
  soundAsleep = deviceClosedAsleep = false;
  if (!deviceLost) reopenDelay = kFirstReopenDelay;
  deviceLost = soundsStandStill = true;
  reopenAt = std::chrono::steady_clock::now() + reopenDelay;
}

void Media::Impl::ReopenLostSoundDevice() {
  if (!deviceLost || std::chrono::steady_clock::now() < reopenAt) return;
  OpenSoundDevice();
  if (device) {
    deviceLost = soundsStandStill = false;
    lastAdvance = std::chrono::steady_clock::now();
    return;
  }
  reopenDelay = std::min(reopenDelay * 2, kLastReopenDelay);
  reopenAt = std::chrono::steady_clock::now() + reopenDelay;
}

void Media::Impl::HandleSoundDeviceEvent(const SDL_AudioDeviceEvent& e) {
  if (e.type == SDL_AUDIODEVICEREMOVED && !e.iscapture && device && e.which == device) LoseSoundDevice();
}

void Media::Impl::FinishClosingSoundDevice() {
  if (deviceCloser.joinable()) deviceCloser.join();
}

bool Media::SoundDeviceOpen() const { return impl_->device != 0 || impl_->deviceClosedAsleep; }

std::int64_t Media::SoundPosition(int channel) const { return impl_->mixer.Position(channel); }

void Media::InjectSoundDeviceLost() {
  SDL_Event e{};
  e.type = SDL_AUDIODEVICEREMOVED;
  e.adevice.which = impl_->device;
  e.adevice.iscapture = 0;
  SDL_PushEvent(&e);
}

void Media::CloseSoundDeviceAsleepAfter(int milliseconds) {
  impl_->closeAsleepAfter = std::chrono::milliseconds(std::max(0, milliseconds));
}

void Media::Impl::AdvanceSilentSound() {
  if (!soundReady || device || deviceClosedAsleep || soundsStandStill) return;
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - lastAdvance).count();
  lastAdvance = now;
  advanceCarry += std::min(seconds, 1.0) * kMixRate;
  const int frames = static_cast<int>(advanceCarry);
  advanceCarry -= frames;
  mixer.Advance(frames);
}

// Sounds longer than this are kept compressed and decoded while they play.
constexpr std::uint64_t kStreamedFrames = 5ull * kMixRate;

int Media::CatchSound(int number, std::span<const std::uint8_t> ogg) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    return CatchSound(number, SoundBytesInMemory({ogg.begin(), ogg.end()}));
  });
}

int Media::CatchSound(int number, std::shared_ptr<const SoundBytes> ogg) {
  return CatchingMemory<int>(impl_->trouble, kNone, [&]() -> int {
    Impl& m = *impl_;
    m.decodeFailure.clear();
    if (number < 0 && number != kAny) return kNone;
    auto track = std::make_shared<OggTrack>();
    if (!CheckOgg(ogg, *track, &m.decodeFailure)) return kNone;
    std::shared_ptr<Pcm> pcm;
    if (track->frames <= kStreamedFrames) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(ogg->Size()));
      if (ogg->ReadAt(0, bytes) != bytes.size()) {
        m.decodeFailure = "the sound could not be read whole";
        return kNone;
      }
      pcm = std::make_shared<Pcm>();
      if (!DecodeOgg(bytes, *pcm, &m.decodeFailure)) return kNone;
      track.reset();
    }
    if (number == kAny) {
      number = kFirstAutoNumber;
      while (m.mixer.HasSound(number)) ++number;
    }
    if (track) m.mixer.AddTrack(number, std::move(track));
    else m.mixer.AddSound(number, std::move(pcm));
    return number;
  });
}

void Media::Impl::WakeSound() {
  if (deviceClosedAsleep) {
    deviceClosedAsleep = false;
    OpenSoundDevice();
    lastAdvance = std::chrono::steady_clock::now();
    if (!device) LoseSoundDevice();
  } else if (device && soundAsleep) {
    SDL_PauseAudioDevice(device, 0);
  }
  soundAsleep = false;
}

// A paused device still wakes its thread every buffer and keeps the sound server's stream
// running, so the server cannot suspend the output; after a while of silence it is closed.
void Media::Impl::SleepSoundWhenSilent() {
  if (!device) return;
  const auto now = std::chrono::steady_clock::now();
  if (!soundAsleep) {
    if (!mixer.Silent()) return;
    SDL_PauseAudioDevice(device, 1);
    soundAsleep = true;
    asleepSince = now;
  } else if (now - asleepSince >= closeAsleepAfter) {
    const SDL_AudioDeviceID closing = device;
    if (!TryStartThread(deviceCloser, [closing] { SDL_CloseAudioDevice(closing); })) SDL_CloseAudioDevice(closing);
    device = 0;
    deviceClosedAsleep = true;
    soundAsleep = false;
  }
}

int Media::PlaySound(int sound, bool loop, bool newChannel, int volume) {
  impl_->AdvanceSilentSound();
  const int channel = impl_->mixer.Play(sound, loop, newChannel, volume);
  if (channel != kNone) impl_->WakeSound();
  return channel;
}

SoundStatus Media::GetSoundStatus(int sound, int channel) {
  impl_->AdvanceSilentSound();
  return impl_->mixer.Status(sound, channel);
}

void Media::PauseSound(int sound, int channel) {
  impl_->AdvanceSilentSound();
  impl_->mixer.Pause(sound, channel);
}
void Media::ResumeSound(int sound, int channel) {
  impl_->AdvanceSilentSound();
  impl_->mixer.Resume(sound, channel);
  impl_->WakeSound();
}
void Media::StopSound(int sound, int channel) {
  impl_->AdvanceSilentSound();
  impl_->mixer.Stop(sound, channel);
}
void Media::SoundVolume(int sound, int channel, int volume) { impl_->mixer.SetVolume(sound, channel, volume); }
double Media::SoundGain(int sound) const { return impl_->mixer.NewestGain(sound); }

}  // namespace media

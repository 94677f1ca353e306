// Timing marks: the stages of start-up and of a frame announce their begin and end to a hook
// that a benchmark may set. Unset (as in the game), a mark costs one load and one branch.
#pragma once

namespace media {

enum class Stage {
  FontAndSounds,   // decoding the font and the sounds, before the screen
  OpenScreen,      // opening the screen (and loading everything after it)
  Artwork,         // every sprite, picture and text sprite after a screen opening
  Pictures,        // the sixteen pictures within the artwork
  CatchImage,      // one image decoded
  PreparePicture,  // one picture scaled and cut into its tiles
  Menus,           // the text sprites of every menu
  Flip,            // one frame rendered and presented
};

// Called from the game's thread only.
using TimingHook = void (*)(Stage stage, bool begin);

namespace detail {
inline TimingHook timingHook = nullptr;
}

// nullptr removes the hook. Set it before the game runs.
inline void SetTimingHook(TimingHook hook) { detail::timingHook = hook; }

inline void TimingMark(Stage stage, bool begin) {
  if (detail::timingHook) [[unlikely]] detail::timingHook(stage, begin);
}

// Marks the begin now and the end when the scope is left, by any return.
class TimedStage {
 public:
  explicit TimedStage(Stage stage) : stage_(stage) { TimingMark(stage_, true); }
  ~TimedStage() { TimingMark(stage_, false); }
  TimedStage(const TimedStage&) = delete;
  TimedStage& operator=(const TimedStage&) = delete;

 private:
  Stage stage_;
};

}  // namespace media

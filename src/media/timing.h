// Timing marks: stages of the media layer announce their begin and end to a hook that a
// benchmark may set. Unset (as in the game), a mark costs one load and one branch.
#pragma once

namespace media {

enum class Stage {
  CatchImage,  // one image decoded
  Flip,        // one frame rendered and presented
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

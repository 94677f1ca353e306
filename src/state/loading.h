// Work the start-up leaves to the first frames: a step at a time, so frames come between steps.
#pragma once

namespace state {

class Loading {
 public:
  virtual ~Loading() = default;
  // The next step; false after a fatal stop.
  virtual bool Step() = 0;
  virtual bool Done() const = 0;
  // True when the last step found a worker still busy with what it needs: it runs again at the
  // next Step, and there is no sense in trying before the next frame.
  virtual bool Stalled() const = 0;
  // From now on steps wait for their workers instead of stalling.
  virtual void Block() = 0;
};

}  // namespace state

// Other resamplers beside ours on the same pixels, and a reference to judge them all by.
#pragma once

#include "media/media.h"

namespace bench {

// Area averaging when shrinking and bilinear when enlarging, weighted by alpha, as our
// resampler defines them, in double precision and rounded once.
media::Pixels Reference(const media::Pixels& src, int width, int height);
// The same resize by pixman and by libswscale, each on as many threads (bands of rows).
media::Pixels WithPixman(const media::Pixels& src, int width, int height, int threads);
media::Pixels WithSwscale(const media::Pixels& src, int width, int height, int threads);

struct Difference {
  int max = 0;                    // the largest difference of one channel, in 1/255
  double mean = 0;                // per channel
  double offByMoreThanOne = 0;    // share of pixels with a channel more than 1 away
};
Difference Compare(const media::Pixels& a, const media::Pixels& reference);

}  // namespace bench

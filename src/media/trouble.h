// Why a media call failed, as far as the media layer could tell: the asset error names it (out of
// memory, too many open files, a missing file) instead of always "reinstall".
#pragma once

#include <new>

namespace media {

enum class Trouble { None, OutOfMemory, TooManyFiles, MissingFile, Unreadable };

// The cause an errno value stands for (Unreadable for any other error, None for 0).
Trouble TroubleFromErrno(int error);

// Runs f, turning an allocation failure into the result failed with OutOfMemory noted in noted.
template <typename R, typename F>
R CatchingMemory(Trouble& noted, R failed, F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    noted = Trouble::OutOfMemory;
    return failed;
  }
}

}  // namespace media

// Why the last thing that failed failed, as far as the media layer could tell: the asset error
// names it (out of memory, too many open files, a missing file) instead of always "reinstall".
#pragma once

#include <new>

namespace media {

enum class Trouble { None, OutOfMemory, TooManyFiles, MissingFile, Unreadable };

// Notes a cause (any thread); the latest stays until taken.
void NoteTrouble(Trouble trouble);
// The cause noted since the last call, clearing it; None when nothing was noted.
Trouble TakeTrouble();
// The cause an errno value stands for (Unreadable for any other error, None for 0).
Trouble TroubleFromErrno(int error);

// Runs f, turning an allocation failure into the result failed with OutOfMemory noted.
template <typename R, typename F>
R CatchingMemory(R failed, F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    NoteTrouble(Trouble::OutOfMemory);
    return failed;
  }
}

}  // namespace media

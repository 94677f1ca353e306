// The last noted cause of a failure.
#include "media/trouble.h"

#include <atomic>
#include <cerrno>

namespace media {
namespace {

std::atomic<Trouble> g_trouble{Trouble::None};

}  // namespace

void NoteTrouble(Trouble trouble) { g_trouble = trouble; }

Trouble TakeTrouble() { return g_trouble.exchange(Trouble::None); }

Trouble TroubleFromErrno(int error) {
  switch (error) {
    case 0: return Trouble::None;
    case ENOMEM: return Trouble::OutOfMemory;
    case EMFILE:
    case ENFILE: return Trouble::TooManyFiles;
    case ENOENT:
    case ENOTDIR: return Trouble::MissingFile;
    default: return Trouble::Unreadable;
  }
}

}  // namespace media

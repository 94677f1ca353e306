// The cause an errno value stands for.
#include "media/trouble.h"

#include <cerrno>

namespace media {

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

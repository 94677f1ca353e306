// The player's own files in a folder others may write to: links are followed only where the
// player made them, a file is read only when it is a plain file of the player's, and a file the
// game cannot read is moved aside under a new name instead of being written over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace files {

// Where path leads. Own: a chain of links at path (at most eight) that the user running this made,
// ending at a file of theirs or at nothing yet; target is where it ends. Plain: no link at path;
// target is path. Foreign: a link someone else made, or one leading to someone else's file.
struct LinkEnd {
  enum class Kind { Plain, Own, Foreign } kind = Kind::Plain;
  std::filesystem::path target;
};
LinkEnd FollowOwnLinks(const std::filesystem::path& path);

// A file as found on disk.
struct SaveRead {
  enum class State { Missing, Read, Unreadable } state = State::Missing;
  std::vector<std::uint8_t> bytes;  // when Read
  std::string why;                  // when Unreadable, in a few words
  // Unreadable for want of resources (no file descriptor, no memory), not because of the file.
  bool transient = false;
};
// Reads the file path leads to through the player's own links: at most limit bytes of a longer
// file when takeFirst, otherwise a longer file is Unreadable. A link someone else made, anything
// but a plain file, and a file of another user are Unreadable and never read; a named pipe is
// never waited on.
SaveRead ReadSaveFile(const std::string& path, std::size_t limit, bool takeFirst);

// Renames from to to only where nothing is at to (false with errno EEXIST otherwise).
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames path to path + suffix, or to path + suffix + " 2", " 3"... where that is taken: never
// over another file. The new path, or empty (errno set) when it could not be moved.
std::string MoveAside(const std::string& path, const std::string& suffix);
// Whether this user may rename path in its folder: the folder is writable and searchable, and
// where the folder is sticky, the folder or the file is this user's.
bool CanMoveAside(const std::string& path);

}  // namespace files

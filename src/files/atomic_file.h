// The one way every file is written: readers see the old content or the new, never a part, and
// the new content is on disk before the call reports success.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace files {

// Writes bytes to a new temporary file beside path, under a random hidden name
// (".<name>.<random>.tmp") created exclusively, so it never opens an existing file or a link
// planted there; flushes it to disk, renames it over path (replacing a file or link there
// without following it) and flushes the folder so the rename itself survives a crash. Writes
// nothing but that temporary file and path. False when any step fails; the temporary file is
// then removed and path is unchanged.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

struct WriteOptions {
  // A symbolic link at path that the user running this made stays one: the file it leads to
  // (through at most eight links, all the user's, as is that file) is replaced, with its
  // temporary file in that file's folder. A link of anyone else's is replaced like a file.
  bool followLink = false;
  // False: fail (errno EEXIST) rather than replace anything already at path.
  bool replace = true;
};
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const WriteOptions& options);

// Removes the temporary files WriteFileAtomically leaves when the process is killed half way,
// for the files named (in folder): regular files of exactly its temporary name pattern, nothing
// else. Returns how many were removed. Only safe while no other writer of those names can run.
int RemoveStaleTemporaries(const std::filesystem::path& folder, std::span<const std::string> names);

// Test hook: every file written afterwards fails once it would exceed this many bytes, as on a
// full disk; -1 removes the limit.
void SetWriteLimitForTest(std::int64_t bytes);
// Test hooks: the nth call from now fails at its write step, or at its rename step, as a failing
// disk would (EIO); 0 lets every call through.
void FailNthWriteForTest(int nth);
void FailNthRenameForTest(int nth);

}  // namespace files

// The one way every file is written: readers see the old content or the new, never a part, and
// the new content is on disk before the call reports success.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace formats {

// Writes bytes to a new temporary file beside path, under a random hidden name
// (".<name>.<random>.tmp") created exclusively, so it never opens an existing file or a link
// planted there; flushes it to disk, renames it over path (replacing a file or link there
// without following it) and flushes the folder so the rename itself survives a crash. Writes
// nothing but that temporary file and path. False when any step fails; the temporary file is
// then removed and path is unchanged.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Test hook: every file written afterwards fails once it would exceed this many bytes, as on a
// full disk; -1 removes the limit.
void SetWriteLimitForTest(std::int64_t bytes);

}  // namespace formats

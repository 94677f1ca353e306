// Writing a whole file so that readers see the old content or the new, never a part.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace formats {

// Writes bytes to a new temporary file beside path, under a random hidden name created
// exclusively (so it never opens an existing file or a link planted there), then renames it
// over path, replacing a file or link there without following it. Writes nothing but that
// temporary file and path. False when any step fails; the temporary file is then removed and
// path is unchanged.
bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace formats

// The text of a message box, fitted to what the system's box can show.
#pragma once

#include <string>

namespace media {

// Characters a line of a message box may have, and lines a box may have.
inline constexpr int kBoxLineChars = 70;
inline constexpr int kBoxLines = 24;

// The text as a box can show it: a longer line is wrapped at its blanks, a word longer than a
// line (a deep path) keeps its start and its end with "..." between them, lines past the last
// allowed end in a line of "...", and a malformed UTF-8 sequence becomes U+FFFD. Text that fits
// comes back as it was.
std::string FitMessageBoxText(const std::string& text);

}  // namespace media

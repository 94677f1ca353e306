// Upper-casing the language names shown on the settings screen.
#pragma once

#include <string>
#include <string_view>

namespace presentation {

// Upper case of UTF-8 text for Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic
// letters; every other character and every malformed byte is copied unchanged.
std::string UpperCase(std::string_view utf8);

}  // namespace presentation

// Small national flags shown beside the language files.
#pragma once

#include <string_view>

#include "common/image.h"

namespace assetgen::languages {

inline constexpr int FlagWidth = 96, FlagHeight = 64;

// The flag of a language id such as "de_DE"; an empty image for an id without one.
Image MakeFlag(std::string_view languageId);

}  // namespace assetgen::languages

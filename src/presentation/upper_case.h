// Upper-casing the language names shown on the settings screen.
#pragma once

#include <string>
#include <string_view>

namespace presentation {

// Upper case of UTF-8 text by Unicode's full mappings without conditions ("ß" gives "SS",
// no Turkish dotted I); every character without an upper case and every malformed byte is
// copied unchanged.
std::string UpperCase(std::string_view utf8);

}  // namespace presentation

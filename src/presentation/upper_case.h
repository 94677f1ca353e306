// Upper-casing the texts drawn in capitals, by the rules of the language they are written in,
// and the order of names across languages.
#pragma once

#include <string>
#include <string_view>

namespace presentation {

// Upper case of UTF-8 text by Unicode's full mappings ("ß" gives "SS"), with the special cases
// of the text's language where Unicode has them: for "tr_TR" or "az" an "i" becomes "İ", for
// "lt" a dot above after an i is dropped. A language id is matched by its language part, letter
// case ignored; "" or an id without special cases takes the mappings without conditions. Every
// character without an upper case and every malformed byte is copied unchanged.
std::string UpperCase(std::string_view utf8, std::string_view languageId = {});

// A key that orders names of any language as a reader expects: letter by letter, accents and
// letter case set aside ("Čeština" beside "Castellano", not after "Zulu"), scripts in Unicode's
// order (Latin before Cyrillic). Names equal under it are for the caller to order further.
std::u32string NameOrderKey(std::string_view utf8);

}  // namespace presentation

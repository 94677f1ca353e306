// Which plural form of a text a count takes in a language: the cardinal rules of the Unicode
// common locale data for whole numbers, by language. The language files hold one text per form
// a language uses, under the key with the form's name appended ("one", "few", "many", "other").
#pragma once

#include <string>
#include <string_view>

namespace presentation {

enum class PluralForm { One, Few, Many, Other };

// The form of count n in the language of that id ("pl_PL", "pt_BR"); a language without rules
// of its own takes English's.
PluralForm CardinalForm(std::string_view language, long long n);
// The form's name as the keys end: "one", "few", "many", "other".
std::string_view FormName(PluralForm form);

}  // namespace presentation

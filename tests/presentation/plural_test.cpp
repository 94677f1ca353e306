// The plural form each count takes, language by language, on the numbers where the rules part.
#include "presentation/plural.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace presentation {
namespace {

constexpr long long kNumbers[] = {0, 1, 2, 3, 4, 5, 11, 12, 14, 21, 22, 25, 101, 102, 111, 112, 144, 1000000};

// 1 one, f few, m many, . other.
char Letter(PluralForm f) {
  switch (f) {
    case PluralForm::One: return '1';
    case PluralForm::Few: return 'f';
    case PluralForm::Many: return 'm';
    case PluralForm::Other: return '.';
  }
  return '?';
}

TEST(Plural, EachLanguageTakesItsFormForEachCount) {
  struct Row {
    std::vector<const char*> languages;
    const char* forms;  // of kNumbers, in order
  };
  const Row rows[] = {
      {{"en_GB", "de_DE", "nl_NL", "sv_SE", "da_DK", "fi_FI", "nb_NO", "hu_HU", "tr_TR", "xx_XX", ""},
       ".1................"},
      {{"es_ES", "it_IT", "pt_PT"}, ".1...............m"},
      {{"fr_FR", "pt_BR"}, "11...............m"},
      {{"pl_PL"}, "m1fffmmmmmfmmfmmfm"},
      {{"ru_RU", "uk_UA"}, "m1fffmmmm1fm1fmmfm"},
      {{"cs_CZ", "sk_SK"}, ".1fff............."},
      {{"ro_RO"}, "f1fffffff...ffff.."},
  };
  for (const Row& row : rows)
    for (const char* language : row.languages) {
      std::string got;
      for (const long long n : kNumbers) got += Letter(CardinalForm(language, n));
      EXPECT_EQ(got, row.forms) << language;
    }
}

}  // namespace
}  // namespace presentation

// The cardinal plural rules, for whole numbers (no fraction digits, so v = 0 and i = n).
#include "presentation/plural.h"

namespace presentation {
namespace {

// Polish, Russian and Ukrainian: few for 2-4 outside 12-14 by the last digits, many for the rest
// but one (Polish: only 1 itself is one).
PluralForm EastSlavicOrPolish(long long n, bool polish) {
  const long long d = n % 10, h = n % 100;
  if (polish ? n == 1 : (d == 1 && h != 11)) return PluralForm::One;
  if (d >= 2 && d <= 4 && !(h >= 12 && h <= 14)) return PluralForm::Few;
  return PluralForm::Many;
}

// French, Spanish, Italian and Portuguese: many for a whole non-zero number of millions.
bool Millions(long long n) { return n != 0 && n % 1000000 == 0; }

}  // namespace

PluralForm CardinalForm(std::string_view language, long long n) {
  if (n < 0) n = -n;
  const std::string_view code = language.substr(0, language.find('_'));
  if (code == "pl") return EastSlavicOrPolish(n, true);
  if (code == "ru" || code == "uk") return EastSlavicOrPolish(n, false);
  if (code == "cs" || code == "sk") {
    if (n == 1) return PluralForm::One;
    return n >= 2 && n <= 4 ? PluralForm::Few : PluralForm::Other;
  }
  if (code == "ro") {
    if (n == 1) return PluralForm::One;
    const long long h = n % 100;
    return n == 0 || (h >= 1 && h <= 19) ? PluralForm::Few : PluralForm::Other;
  }
  if (code == "fr" || (code == "pt" && language != "pt_PT")) {
    if (n == 0 || n == 1) return PluralForm::One;
    return Millions(n) ? PluralForm::Many : PluralForm::Other;
  }
  if (code == "es" || code == "it" || code == "pt") {
    if (n == 1) return PluralForm::One;
    return Millions(n) ? PluralForm::Many : PluralForm::Other;
  }
  // English, German, Dutch, Swedish, Danish, Finnish, Norwegian, Hungarian, Turkish.
  return n == 1 ? PluralForm::One : PluralForm::Other;
}

std::string_view FormName(PluralForm form) {
  switch (form) {
    case PluralForm::One: return "one";
    case PluralForm::Few: return "few";
    case PluralForm::Many: return "many";
    case PluralForm::Other: return "other";
  }
  return "other";
}

}  // namespace presentation

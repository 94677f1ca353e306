// Reading and writing the members the settings table names.
#include "state/settings.h"

#include <algorithm>
#include <utility>

namespace state {

// The number members have no initialisers of their own, so an int or DisplayMode member without a
// row in kSettingKeys would start undefined. SetNumber skips the Language row, which stays "".
SettingsValues::SettingsValues() {
  for (const SettingKey& key : kSettingKeys) SetNumber(*this, key, key.fallback);
}

int NumberOf(const SettingsValues& values, const SettingKey& key) {
  // get_if returns a pointer to the stored member pointer, hence the two stars: one reaches the
  // member pointer, the other applies it to values.
  if (const auto* member = std::get_if<int SettingsValues::*>(&key.member)) return values.**member;
  if (const auto* member = std::get_if<DisplayMode SettingsValues::*>(&key.member))
    return static_cast<int>(values.**member);
  return 0;
}

void SetNumber(SettingsValues& values, const SettingKey& key, int number) {
  if (const auto* member = std::get_if<int SettingsValues::*>(&key.member)) values.**member = number;
  // The cast checks no range, so a number outside the enumeration is kept as it is and NumberOf
  // gives it back unchanged.
  if (const auto* member = std::get_if<DisplayMode SettingsValues::*>(&key.member))
    values.**member = static_cast<DisplayMode>(number);
}

const std::string& TextOf(const SettingsValues& values, const SettingKey& key) {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string none;
  const auto* member = std::get_if<std::string SettingsValues::*>(&key.member);
  return member ? values.**member : none;
}

void SetText(SettingsValues& values, const SettingKey& key, std::string text) {
  if (const auto* member = std::get_if<std::string SettingsValues::*>(&key.member))
    values.**member = std::move(text);
}

bool SameValue(const SettingsValues& a, const SettingsValues& b, const SettingKey& key) {
  return key.kind == SettingKind::Text ? TextOf(a, key) == TextOf(b, key) : NumberOf(a, key) == NumberOf(b, key);
}

void CopyValue(SettingsValues& to, const SettingsValues& from, const SettingKey& key) {
  if (key.kind == SettingKind::Text)
    SetText(to, key, TextOf(from, key));
  else
    SetNumber(to, key, NumberOf(from, key));
}

std::string LogValue(const SettingKey& key, int number) {
  if (key.logWords[0].empty()) return std::to_string(number);
  // Music has words for 0 and 1 only: 2 passes this check but finds an empty word, while 3 is
  // stopped here.
  if (number < 0 || number >= static_cast<int>(key.logWords.size())) return "";
  return std::string(key.logWords[static_cast<std::size_t>(number)]);
}

int StepLevel(const SettingKey& key, int value, int direction) {
  const int s = key.step;
  // Plain division rounds towards zero, so negatives are rounded up in size first: -5 with step 10
  // gives -1.
  const int down = value >= 0 ? value / s : -((-value + s - 1) / s);  // floor of value / s
  // With step 10, 57 has down = 5 and goes to 60 or 50; 50 is already a multiple and goes down to
  // 40.
  const int next = direction > 0 ? (down + 1) * s : (value == down * s ? down - 1 : down) * s;
  return std::clamp(next, key.low, key.high);
}

}  // namespace state

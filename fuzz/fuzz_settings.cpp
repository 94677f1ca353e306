// Fuzzes the settings-file parser: open, enumerate, read, write and re-read what was written.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "formats/settings_file.h"

// Opens arbitrary bytes as settings and requires an untouched file to serialize to exactly those
// bytes. It then walks the groups and keys, edits the file and requires the serialized result to
// reopen with the same items. A broken expectation aborts, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using formats::SettingsFile;
  SettingsFile file = SettingsFile::Open(std::span(data, size));
  if (file.NeedsWrite() || file.Serialize() != std::vector<std::uint8_t>(data, data + size))
    std::abort();

  std::string firstGroup;
  file.StartGroups();
  // Runs before the first NextGroup, so keys ahead of any group are read too.
  if (file.StartKeys())
    while (file.NextKey()) (void)file.ReadNumber(file.KeyName(), 0);
  while (file.NextGroup()) {
    if (firstGroup.empty()) firstGroup = file.GroupName();
    if (!file.StartKeys()) std::abort();
    while (file.NextKey()) {
      std::string key = file.KeyName();
      (void)file.ReadText(key, "");
      (void)file.ReadNumber(key, 0);
    }
  }

  // Still empty when no group had a name, so selecting an empty name is exercised as well.
  file.SelectGroup(firstGroup);
  file.WriteNumber("Music", 1);
  file.SelectGroup("Fuzz");
  file.AddComment("note");
  file.WriteText("Value", "v");
  if (!file.NeedsWrite()) std::abort();

  // What is written reads back as the same list of items.
  SettingsFile back = SettingsFile::Open(file.Serialize());
  const auto& a = file.Items();
  const auto& b = back.Items();
  if (a.size() != b.size()) std::abort();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].name != b[i].name || a[i].value != b[i].value) std::abort();
  // Lower case on purpose: lookups must ignore the case of "Fuzz" and "Value".
  if (!back.SelectGroup("fuzz") || back.ReadText("value", "") != "v") std::abort();
  return 0;
}

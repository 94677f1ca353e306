// The log header: system facts, game details, module versions, paths and the settings read.
#include "frame/log_header.h"

#include "frame/command_line.h"
#include "state/game.h"

namespace frame {

using state::Game;
using state::Settings;
using state::Log;

namespace {

// The empty test must come first, since front() on an empty vector is undefined.
bool LogRequested(const Game& game) { return !game.arguments.empty() && IsLogOption(game.arguments.front()); }

}  // namespace

void StartLog(Game& game) {
  // With saves disabled no log file is created, even when one was asked for.
  if (!LogRequested(game) || !game.saves.enabled) return;
  // Taken once and used both in the file name and as the header's first line, so the two agree
  // even if the clock ticks in between.
  const std::string start = media::FormatDate("%yyyy-%mm-%dd--%hh-%ii-%ss", media::LocalDate());
  // A log that cannot be opened does not stop the game: the function returns before enabling it or
  // writing a header.
  if (!game.log.Open(game.paths.SaveTo + "Log " + start + ".log", "Frostkeld")) return;
  game.log.Enable();
  WriteLogHeader(game, start);
}

void WriteLogHeader(Game& game, const std::string& startTime) {
  Log& log = game.log;
  const media::SystemFacts facts = media::ReadSystemFacts();
  log.Append(startTime);
  log.Append("");
  log.Append("[SYSTEM DETAILS]");
  log.Line("CPU Name:", facts.cpuName);
  log.Line("Total CPU cores:", std::to_string(facts.totalCores));
  log.Line("Available CPU cores:", std::to_string(facts.availableCores));
  log.Line("Total physical memory:", std::to_string(facts.totalMemory));
  log.Line("Free physical memory:", std::to_string(facts.freeMemory));
  log.Line("Number of desktops:", std::to_string(facts.displays));
  log.Line("Operating system:", facts.osVersion);
  log.Append("");
  log.Append("[GAME DETAILS]");
  log.Line("Title:", "Frostkeld");
  log.Line("Family:", "Vantor Games");
  log.Line("Version:", "1.0.0.0");
  log.Line("Directory:", "duskwane game studio/Frostkeld");
  // The pointer size tells the width of this build, not of the operating system: 8 bytes gives
  // "(x64)", anything else "(x86)".
  log.Line("Bit:", sizeof(void*) == 8 ? "(x64)" : "(x86)");
  log.Append("");
  log.Append("[CODE SUBSYSTEMS]");
  log.Line("Language:", "3.0");
  log.Line("Log:", "1.2");
  log.Append("");
  log.Append("[PATHS]");
  log.Line("GameDir:", game.paths.GameDir);
  log.Line("UserDir:", game.paths.UserDir);
  log.Line("SaveTo:", game.paths.SaveTo);
  log.Append("");
  log.Append("[INITIAL SETTINGS]");
  // Only the language is written here. LogInitialSettings adds its lines separately, so a line
  // logged between the two calls lands inside this section.
  const state::SettingKey& language = state::SettingKeyNamed("Language");
  log.Line(std::string(language.logLabel), state::TextOf(game.settings, language));
}

void LogInitialSettings(Game& game) {
  const Settings& s = game.settings;
  // The list holds addresses, so SettingKeyNamed has to return references to entries that outlive
  // the loop. The lines come out in the order given here.
  for (const state::SettingKey* key : {&state::SettingKeyNamed("GameScreen"), &state::SettingKeyNamed("Music"),
                                       &state::SettingKeyNamed("Resolution")}) {
    const std::string value = state::LogValue(*key, state::NumberOf(s, *key));
    // A setting whose LogValue is empty gets no line at all, rather than a label with nothing
    // after it.
    if (!value.empty()) game.log.Line(std::string(key->logLabel), value);
  }
  // One line for each repair, all under the same label; with no repairs nothing is added.
  for (const std::string& repair : s.repairs) game.log.Line("Settings:", repair);
}

}  // namespace frame

// Temporary empty definitions so the other subsystems link while the frame is being built.
#include "frame/game.h"
#include "presentation/menu_sprites.h"

namespace frame {

// Gives the linker bodies for the log, settings, run and menu functions. Those that answer with a
// bool say false, Run returns 0 without calling StartUp or Frame, and the others leave their
// arguments untouched. Only the string table keeps state: Set stores a text in texts_ and Text
// looks it up there.
bool Log::Open(const std::string&, const std::string&) { return false; }
void Log::Enable() {}
void Log::Append(const std::string&) {}
void Log::Line(const std::string&, const std::string&) {}
void Log::Close() {}

// The subscript makes an empty entry for a key not yet set, so looking up can change texts_.
const std::string& StringTable::Text(const std::string& key) { return texts_[key]; }
void StringTable::Set(const std::string& key, const std::string& text) { texts_[key] = text; }

bool ReadSettings(Game&, const std::string&) { return false; }
bool WriteSettings(const Game&, const std::string&) { return false; }
void EnterSettingsScreen(Game&) {}
void ApplyPendingSettings(Game&) {}

bool StartUp(Game&) { return false; }
void Frame(Game&) {}
void ShutDown(Game&) {}
int Run(int, char**) { return 0; }

}  // namespace frame

namespace presentation {

void BuildAllMenus(frame::Game&) {}
void RebuildMenusForLanguage(frame::Game&) {}
void HighlightMainMenu(frame::Game&, int) {}
void HighlightHelp(frame::Game&, int) {}
void HighlightCredits(frame::Game&, int) {}
void HighlightQuit(frame::Game&, int) {}
void HighlightInGameQuit(frame::Game&, int) {}
void HighlightStartPopup(frame::Game&, int) {}
void HighlightInGameMenu(frame::Game&, int) {}
void HighlightSettings(frame::Game&, int) {}

}  // namespace presentation

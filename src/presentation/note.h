// A short note drawn over every screen, saying what a key just did (the volume, a screenshot
// saved, the display mode), that fades away after two seconds.
#pragma once

#include <string>

namespace state { struct Game; }

namespace presentation {

inline constexpr int kNoteFrames = 120, kNoteFadeFrames = 30;

// Shows the text as the note, in place of any note shown now.
void ShowNote(state::Game& game, const std::string& text);
// Draws the note over the frame drawn so far (none yet: nothing) and counts its time down; with
// reduced motion it goes at once instead of fading.
void DrawNote(state::Game& game);
bool NoteShown(const state::Game& game);

}  // namespace presentation

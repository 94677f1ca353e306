// The run of one game: start-up, one pass of the main loop, shut-down.
#pragma once

#include <chrono>

namespace state { struct Game; }

namespace frame {

// Start-up in its fixed order; false after a fatal stop (the message box was shown, nothing
// saved). Never throws.
bool StartUp(state::Game& game);
// The artwork left to load behind the splash, for about budget; false after a fatal stop.
bool ContinueLoading(state::Game& game, std::chrono::steady_clock::duration budget);
// All of it at once, waiting for the worker where need be; false after a fatal stop.
bool FinishLoading(state::Game& game);
// One pass of the main loop, then the files of what it changed are written. Never throws: an
// exception ends the run in order.
void Frame(state::Game& game);
// Writes settings and progress and releases every media object.
void ShutDown(state::Game& game);
// Answers --help and --version, or builds, starts, runs and shuts down a game; the process's
// exit code: 1 after a fatal stop, otherwise 0. A lost display ends the process from within,
// with the files written (code 0).
int Run(int argc, char** argv);

}  // namespace frame

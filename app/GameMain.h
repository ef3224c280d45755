#pragma once
// The whole of rhythm-runner behind main(): the command line, the data folder and its log file,
// then the game in a window, headless, or a developer scene. Tests run the program through it as
// from a shell.
// Does not: catch what the game itself throws (a fault of the game ends the program).

namespace rr::app {

/// Runs the program with `argv` as given to main(); its exit status (0, 1 for a failed run or a
/// failed save, kUsageError for a bad command line).
int RunGame(int argc, char** argv);

}  // namespace rr::app

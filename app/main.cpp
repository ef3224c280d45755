// rhythm-runner: the game's entry point. Where there is a display the game opens its window (the
// mouse or a touch screen plays, the song is heard); without one, or with --headless, the autopilot
// plays the level headless with a live progress line and a summary at the end.

#include "app/GameMain.h"

int main(int argc, char** argv) { return rr::app::RunGame(argc, argv); }

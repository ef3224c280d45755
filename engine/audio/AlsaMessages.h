#pragma once
// AlsaMessages: ALSA's library writes its complaints ("ALSA lib confmisc.c:855:(...) cannot find
// card '0'", about eight lines on a machine without a sound card) straight to standard error while
// SDL looks for an audio driver. Routed here, they become info lines of the engine's log, shown
// with the rest of it (the log file, --verbose) instead of over the game's own output.
// libasound is looked up at run time, as SDL does: without it there is nothing to route.
// Does not: keep SDL from trying ALSA, or say anything itself about a missing device.

namespace engine {

/// Installs the route once per process (later calls do nothing). True when libasound is there.
bool RouteAlsaMessagesToLog();

}  // namespace engine

#pragma once
// The developer console's commands for the game's own services, beside GMCommand's built-in set:
// the cross promotion (CproInit, CproFull, CproReward, CproBanner) and the remote picture cache
// (CacheStats, CacheFetch URL, CacheClear). Registering again replaces them; the loading scene
// registers them, so the console and rr-tool console both have them.
// Does not: parse lines or print (GMCommand and the console do).

namespace rr {

void RegisterGameConsoleCommands();

}  // namespace rr

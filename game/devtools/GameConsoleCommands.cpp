/*
 * Adds commands for the cross promotion and the remote picture cache to GMCommand's table. Each
 * handler checks its arguments, calls the service and returns the text to print; bad arguments are
 * thrown as CommandError, which GMCommand::Execute turns into a failed answer. A download ends
 * after its command has answered, so its result goes to the log.
 */
#include "game/devtools/GameConsoleCommands.h"

#include "engine/core/Log.h"
#include "game/devtools/GMCommand.h"
#include "game/resources/ResourceLoaderManager.h"
#include "game/services/crosspromo/CrossPromotionCommands.h"

#include <string>

namespace rr {
namespace {

std::string CacheStats() {
    const ResourceLoaderManager::Stats s = ResourceLoaderManager::Instance().stats();
    return "Picture cache: " + std::to_string(s.requests) + " requests, " + std::to_string(s.textures) + " textures, " +
           std::to_string(s.sprites) + " sprites, " + std::to_string(s.waiting) + " waiting";
}

std::string CacheFetch(const GMCommand::Arguments& arguments) {
    if (arguments.size() != 1) throw CommandError("CacheFetch takes one URL");
    // Copied because the callback below keeps its own copy of the address: it may run after this
    // function and its arguments are gone.
    const std::string url = arguments.front();
    // The outcome arrives later: the log says it, as the console shows the log.
    ResourceLoaderManager::Instance().DownloadSpriteDefault(
        url,
        [url](const ResourceLoaderManager::SpriteRef& sprite) {
            // An empty sprite means there is no size to read, so nothing is logged from here.
            if (sprite)
                engine::Log::Info("CacheFetch: " + url + " is in, " + std::to_string(sprite->width) + " x " +
                                  std::to_string(sprite->height));
        },
        /*cacheLocal=*/false);
    return "Fetching " + url + " (a failure is logged)";
}

}  // namespace

void RegisterGameConsoleCommands() {
    // Wraps a plain function that takes nothing into a handler that refuses arguments. The inner
    // lambda copies the function pointer, since the parameter ends with this call while the
    // handler lives on in the table.
    const auto none = [](std::string (*call)()) {
        return [call](const GMCommand::Arguments& arguments) {
            if (!arguments.empty()) throw CommandError("this command takes no arguments");
            return call();
        };
    };
    GMCommand::Register("CproInit", "CproInit: starts the cross promotion (the plugin, then its promotions list)",
                        none(&CrossPromotionCommands::CproInit));
    GMCommand::Register("CproFull", "CproFull: shows a full-screen promotion", none(&CrossPromotionCommands::CproFull));
    GMCommand::Register("CproReward", "CproReward: shows a rewarded promotion", none(&CrossPromotionCommands::CproReward));
    GMCommand::Register("CproBanner", "CproBanner: shows the promotion banner", none(&CrossPromotionCommands::CproBanner));
    GMCommand::Register("CacheStats", "CacheStats: what the remote picture cache holds", none(&CacheStats));
    GMCommand::Register("CacheFetch", "CacheFetch URL: downloads a picture into the cache", CacheFetch);
    // This lambda captures nothing, which is what lets it turn into the plain function pointer
    // that none takes; with a capture it would not compile.
    GMCommand::Register("CacheClear", "CacheClear: frees every cached request, texture and sprite", none([] {
                            ResourceLoaderManager::Instance().FreeMemory();
                            return std::string("Picture cache cleared");
                        }));
}

}  // namespace rr

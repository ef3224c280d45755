#include "engine/audio/AlsaMessages.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {
namespace {

// ALSA's error handler (snd_lib_error_handler_t of alsa/error.h).
using AlsaHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaHandler handler);

// ALSA's own wording, without its "ALSA lib file:line:(function)" prefix.
void ToLog(const char* /*file*/, int /*line*/, const char* function, int /*err*/, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Info(std::string("ALSA: ") + (function ? function : "?") + ": " + text);
}

bool Install() {
    // The same library SDL opens; kept open, as the handler must outlive every ALSA call.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return false;
    auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    return set && set(&ToLog) == 0;
}

}  // namespace

bool RouteAlsaMessagesToLog() {
    static const bool installed = Install();
    return installed;
}

}  // namespace engine

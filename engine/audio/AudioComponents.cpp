#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    // Volume and loop go through the source's setters, which tell a playing voice.
    registry.Register<AudioSource>([](AudioSource& c, ComponentFields& f) {
        float volume = c.volume();
        f.ReadInRange("volume", volume, 0.0f, 1.0f);
        c.setVolume(volume);
        bool loop = c.loop();
        f.Read("loop", loop);
        c.setLoop(loop);
    });
}

}  // namespace engine

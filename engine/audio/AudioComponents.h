#pragma once
// The audio module's components for object templates: AudioSource, with volume (0 to 1) and loop;
// the clip is set by code.
// Each module registers its own components; RegisterEngineComponents (engine/EngineComponents.h)
// registers every module's at once.

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine

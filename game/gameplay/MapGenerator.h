#pragma once
// MapGenerator: turns the song's notes into the track a little ahead of the music and recycles what
// the runner has passed. Each platform covers one note or one chain of linked notes: it comes from a
// pool per platform template, is stretched to the song time it covers, put at the depth of that
// time, given its trigger zones and loaded with one music note per note. The first platform reaches
// back under the runner's starting place and carries the begin trigger; the last reaches on for the
// victory animation and carries the win and stop triggers. Beside the track runs an endless strip
// of decoration tiles picked at random from the theme.
//
// Every piece is a child of the generator, which the composer slides toward the runner; in the
// generator's space song time t lies at depth t * kLengthFactor.
//
// Where the begin trigger stands: at the first platform's first note (its depth t0 * L), also when a
// level starts at note 0. The composer starts the music from the start note's time when the runner
// reaches the trigger, so music and track agree whatever time the song's first note has.
//
// Everything placed comes from pools; names are written into the objects' own storage and the note
// lists keep theirs, so a steady-state build allocates nothing. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/gameplay/pool/IPool.h"
#include "game/player/TriggerType.h"

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace rr {

struct MapSetting;
struct NoteData;
struct ThemeSetting;
class IMapDecorator;
class IMapPlatform;
class MusicNote;
class NoteList;
class ObjectTemplateDatabase;

class MapGenerator final : public engine::Component {
    RR_COMPONENT(MapGenerator)
public:
    template <class T>
    using PoolMap = std::map<std::string, std::unique_ptr<IPool<T>>, std::less<>>;

    const MapSetting* setting = nullptr;         ///< set before use
    const ThemeSetting* themeSetting = nullptr;  ///< decoration templates; set before use
    float endTimePadding = 0.0f;                 ///< seconds, from the composer
    engine::Ref<engine::GameObject> winTriggerTemplate;
    engine::Ref<engine::GameObject> beginTriggerTemplate;
    engine::Ref<engine::GameObject> stopTriggerTemplate;
    bool isLoop = false;  ///< the note cursor wraps to 0 at the end (decoration-only strips)
    std::int32_t _currentNoteIndex = 0;
    float _currentDecoratorZ = 0.0f;
    bool _isFirstPlatform = true;
    PoolMap<IMapPlatform> dictPlatformPool;
    PoolMap<MusicNote> dictNotePool;
    PoolMap<IMapDecorator> dictDecoratorPool;
    engine::WaitForSeconds delayBeforeRetrievePlatform;
    engine::WaitForSeconds delayBeforeRetrieveDecorator;
    engine::Ref<IMapPlatform> previousMapPlatform;
    /// Where platform and note templates are looked up by name; the scene's database when empty.
    ObjectTemplateDatabase* objectTemplates = nullptr;

    /// The song's notes (the scene's SongData).
    NoteList& songData() const;

    /// Makes the shared waits and three hidden copies of every platform template the song uses.
    void SetupPool();
    /// Builds the start of the track from note `fromIndex`; the first platform built.
    IMapPlatform* BuildInitialMap(std::int32_t fromIndex);
    /// The decoration strip alone.
    void BuildMapWithDecoratorOnly();
    /// Builds every platform whose first note is less than kMapPlatformLoadNextThreshold seconds
    /// after `musicTime` (sliding each in when `playAnim`); the first one built, or null.
    IMapPlatform* PreloadPlatformIfNeeded(bool playAnim, float musicTime);
    /// Builds the platform of the next note or chain; null when no note remains.
    IMapPlatform* BuildNextPlatform();
    /// Appends one decoration tile at the far end of the strip.
    void PutNextDecorator();
    /// The cursor has reached the note count (in loop mode it goes back to 0 and this is false).
    bool HasNoNoteRemainToBuild();

    void OnMusicNoteIndexChanged(std::int32_t noteIndex, float musicTime);
    /// Recycles the platform whose after-leave zone the runner entered.
    void OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& collider);
    void RetrievePlatform(IMapPlatform* mapPlatform, bool immediate);
    void OnDecoratorLeaveCatcher(engine::BoxCollider& collider);
    void RetrieveDecorator(IMapDecorator* decorator, bool immediate);

    engine::Routine RetrievePlatformAfter(engine::Ref<IMapPlatform> mapPlatform, bool immediate);
    engine::Routine RetrieveDecoratorAfter(engine::Ref<IMapDecorator> decorator, bool immediate);

    /// Copies share nothing of a level: settings and templates only.
    MapGenerator() = default;
    MapGenerator(const MapGenerator& other);

private:
    IPool<IMapPlatform>& PlatformPool(std::string_view templateName);
    IPool<MusicNote>& NotePool(std::string_view templateName);
    engine::GameObject& TemplateNamed(std::string_view templateName, std::string_view what) const;
    void PlaceEnterZone(IMapPlatform& platform, const NoteData& start, float t0, float padding);
    void PlaceLeaveZone(IMapPlatform& platform, const NoteData& start, float t1, float padding);
    /// Sizes a platform zone to reach `reach` along z from its place (negative: backward) and puts
    /// that place at `depth`, keeping its sideways place and height in the generator's space.
    void PlaceZone(engine::Transform* zone, float reach, float depth);
    void PlaceNotes(IMapPlatform& platform, std::int32_t start, std::int32_t end);
    engine::GameObject& PutTrigger(const engine::Ref<engine::GameObject>& templ, IMapPlatform& platform, float depth,
                                   std::string_view what);
    /// A point of the generator's space in the world.
    glm::vec3 ToWorld(const glm::vec3& local) const;
    glm::vec3 ToLocal(const glm::vec3& world) const;
    /// Where the platform of notes `start` to `end` begins (generator's depth), how long it is and the
    /// time padding at its ends; `first`: as the level's first platform, which reaches back further.
    struct Span {
        float padding = 0.0f;
        float z = 0.0f;
        float length = 0.0f;
    };
    Span PlatformSpan(std::int32_t start, std::int32_t end, bool first) const;
    /// The setting, or the defaults before one is given.
    const MapSetting& Setting() const;
    float L() const;

    // A trigger copy made in advance and the template it copies; the copy is taken once.
    struct SpareTrigger {
        const engine::GameObject* templ = nullptr;
        engine::Ref<engine::GameObject> copy;
    };
    std::vector<SpareTrigger> spareTriggers_;
        fmt::memory_buffer nameBuffer_;  // names are formatted here and copied into the object's name
};

}  // namespace rr

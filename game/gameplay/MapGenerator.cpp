#include "game/gameplay/MapGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/SplineControlPointPool.h"
#include "engine/tween/Tweens.h"
#include "game/core/OpUtils.h"
#include "game/core/SingletonMono.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/ThemeSetting.h"
#include "game/gameplay/map/DebugLabel.h"
#include "game/gameplay/map/IMapDecorator.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/IMove.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/gameplay/pool/DefaultObjectPool.h"
#include "game/song/NoteList.h"
#include "game/song/SongData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rr {
namespace {

// Every pool of the track keeps at most this many copies (minus one) idle.
constexpr std::int32_t kPoolLimit = 10;

// The pool of the template `name`, made (limit kPoolLimit) from `findTemplate()` when it is new.
template <class T, class FindTemplate>
IPool<T>& PoolFor(MapGenerator::PoolMap<T>& pools, std::string_view name, std::string_view what,
                  FindTemplate findTemplate) {
    if (const auto it = pools.find(name); it != pools.end()) return *it->second;
    T* orig = findTemplate().template GetComponent<T>();
    if (!orig)
        throw std::runtime_error("MapGenerator: the template \"" + std::string(name) + "\" is not a " + std::string(what));
    auto pool = std::make_unique<DefaultObjectPool<T>>(orig, kPoolLimit);
    // Copies beyond the limit are parked, not destroyed: the level made them for its busiest
    // stretch and would have to make them again mid-play.
    pool->setParkBeyondLimit(true);
    return *pools.emplace(std::string(name), std::move(pool)).first->second;
}

// Seconds added at both ends of the time a platform is taken to be live, for the slack of the
// note-driven build (it runs when the music reaches a note) and of the runner's zones.
constexpr float kLiveMargin = 2.0f;

// The most copies of each platform and music-note template live at once while the song plays:
// a platform is built kMapPlatformLoadNextThreshold seconds before its first note and given back
// kDelayBeforeRetrievePlatform after the runner leaves it, unless every platform has been built
// by then (from that moment nothing is given back). Errs on the high side.
struct PeakCounts {
    std::map<std::string, std::int32_t, std::less<>> platforms;
    std::map<std::string, std::int32_t, std::less<>> notes;
};

PeakCounts CountPeakLiveCopies(const NoteList& notes, const MapSetting& s) {
    struct Change {
        float time;
        std::int32_t delta;  // +1 built, -1 given back
        const std::string* name;
        bool isNote;
    };
    std::vector<Change> changes;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // first and last note of each platform
    for (std::size_t first = 0; first < notes.size();) {
        std::size_t last = first;
        while (last + 1 < notes.size() && notes[last].linkWithTheNext) ++last;
        spans.emplace_back(first, last);
        first = last + 1;
    }
    if (spans.empty()) return {};
    const float lastBuilt = notes[spans.back().first].time - s.kMapPlatformLoadNextThreshold - kLiveMargin;
    for (const auto& [first, last] : spans) {
        const float built = notes[first].time - s.kMapPlatformLoadNextThreshold - kLiveMargin;
        const float left = notes[last].time + s.kPaddingTimeLengthForShortPlatform + notes[first].beforeLandingDuration;
        const bool givenBack = left < lastBuilt;
        const float back = left + s.kDelayBeforeRetrievePlatform + kLiveMargin;
        changes.push_back({built, +1, &notes[first].platformTemplateName, false});
        if (givenBack) changes.push_back({back, -1, &notes[first].platformTemplateName, false});
        for (std::size_t i = first; i <= last; ++i) {
            changes.push_back({built, +1, &notes[i].noteTemplateName, true});
            if (givenBack) changes.push_back({back, -1, &notes[i].noteTemplateName, true});
        }
    }
    // Builds before give-backs at one time: the count errs high.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.time != b.time ? a.time < b.time : a.delta > b.delta;
    });
    PeakCounts peaks;
    std::map<std::string, std::int32_t, std::less<>> live;
    for (const Change& c : changes) {
        std::int32_t& now = live[(c.isNote ? "n:" : "p:") + *c.name];
        now += c.delta;
        std::int32_t& peak = (c.isNote ? peaks.notes : peaks.platforms)[*c.name];
        peak = std::max(peak, now);
    }
    return peaks;
}

// Takes `count` copies from the pool and gives them back, so that many wait (idle or parked)
// before the level plays; `place` readies each copy while it is out.
template <class T, class Place>
void MakeCopiesInAdvance(IPool<T>& pool, std::int32_t count, Place place) {
    std::vector<T*> copies;
    copies.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i) {
        T* copy = pool.attainReusable();
        if (!copy) break;
        place(*copy);
        copies.push_back(copy);
    }
    for (T* copy : copies) pool.releaseReusable(copy);
}

}  // namespace

MapGenerator::MapGenerator(const MapGenerator& other)
    : engine::Component(other),
      setting(other.setting),
      themeSetting(other.themeSetting),
      endTimePadding(other.endTimePadding),
      winTriggerTemplate(other.winTriggerTemplate),
      beginTriggerTemplate(other.beginTriggerTemplate),
      stopTriggerTemplate(other.stopTriggerTemplate),
      isLoop(other.isLoop),
      objectTemplates(other.objectTemplates) {}

NoteList& MapGenerator::songData() const {
    SongData* song = SongData::Instance();
    if (!song) throw std::logic_error("MapGenerator: the scene has no song data");
    return song->notes;
}

const MapSetting& MapGenerator::Setting() const {
    static const MapSetting defaults;  // made once: a setting holds lists
    return setting ? *setting : defaults;
}

float MapGenerator::L() const { return Setting().kLengthFactor; }

glm::vec3 MapGenerator::ToWorld(const glm::vec3& local) const { return transform().TransformPoint(local); }
glm::vec3 MapGenerator::ToLocal(const glm::vec3& world) const { return transform().InverseTransformPoint(world); }

engine::GameObject& MapGenerator::TemplateNamed(std::string_view templateName, std::string_view what) const {
    ObjectTemplateDatabase* database = objectTemplates ? objectTemplates : SingletonMono<ObjectTemplateDatabase>::Instance();
    engine::GameObject* templ = nullptr;
    if (database) {
        const auto it = database->database.find(std::string(templateName));
        if (it != database->database.end()) templ = it->second.get();
    }
    if (!templ)
        throw std::runtime_error("MapGenerator: no " + std::string(what) + " template is named \"" +
                                 std::string(templateName) + "\" (the song data names a template the game lacks)");
    return *templ;
}

IPool<IMapPlatform>& MapGenerator::PlatformPool(std::string_view templateName) {
    return PoolFor(dictPlatformPool, templateName, "platform",
                   [&]() -> engine::GameObject& { return TemplateNamed(templateName, "platform"); });
}

IPool<MusicNote>& MapGenerator::NotePool(std::string_view templateName) {
    return PoolFor(dictNotePool, templateName, "music note",
                   [&]() -> engine::GameObject& { return TemplateNamed(templateName, "music note"); });
}

void MapGenerator::SetupPool() {
    const MapSetting& s = Setting();
    delayBeforeRetrievePlatform = engine::WaitForSeconds{s.kDelayBeforeRetrievePlatform};
    delayBeforeRetrieveDecorator = engine::WaitForSeconds{s.kDelayBeforeRetrievePlatform};
    // Per template, the two platforms of the song that need the most room: the longest, and the one
    // with the most spiral turns (a twisted platform's turns come from its first note). The copies
    // made now are built to both once (as a first platform, which is longer), so that building the
    // track later never grows their splines, meshes or lists.
    struct Sizing {
        NoteData* note = nullptr;
        float length = 0.0f;
    };
    std::map<std::string, std::pair<Sizing, Sizing>, std::less<>> roomiest;  // longest, most turns
    std::map<std::string, std::size_t, std::less<>> mostNotes;  // notes on one platform, per template
    NoteList& notes = songData();
    const auto noteCount = static_cast<std::int32_t>(notes.size());
    for (std::int32_t first = 0; first < noteCount;) {
        std::int32_t last = first;
        while (last + 1 < noteCount && notes[static_cast<std::size_t>(last)].linkWithTheNext) ++last;
        NoteData& note = notes[static_cast<std::size_t>(first)];
        const float length = PlatformSpan(first, last, true).length;
        auto& [longest, mostTurns] = roomiest[note.platformTemplateName];
        if (!longest.note || length > longest.length) longest = {&note, length};
        if (!mostTurns.note || note.twistedCirclesPerZ * length > mostTurns.note->twistedCirclesPerZ * mostTurns.length)
            mostTurns = {&note, length};
        std::size_t& count = mostNotes[note.platformTemplateName];
        count = std::max(count, static_cast<std::size_t>(last - first + 1));
        first = last + 1;
    }
    // Each pool gets as many copies as the song ever has live at once (at least the buffer count),
    // so that no copy is made from a template once the level plays.
    const PeakCounts peaks = CountPeakLiveCopies(notes, s);
    std::size_t platformCopies = 0;
    for (const NoteData& note : notes) {
        if (dictPlatformPool.find(note.platformTemplateName) != dictPlatformPool.end()) continue;
        const auto peak = peaks.platforms.find(note.platformTemplateName);
        const std::int32_t count = std::max(s.kMapPlatformBufferCount, peak != peaks.platforms.end() ? peak->second : 0);
        // Copies, not structured bindings: clang before 16 cannot capture those in a lambda.
        const Sizing longest = roomiest[note.platformTemplateName].first;
        const Sizing mostTurns = roomiest[note.platformTemplateName].second;
        const std::size_t noteCount = mostNotes[note.platformTemplateName];
        platformCopies += static_cast<std::size_t>(std::max(count, 0));
        // Made now and put far out of sight, so the level's first builds only take copies.
        MakeCopiesInAdvance(PlatformPool(note.platformTemplateName), count, [&](IMapPlatform& copy) {
            glm::vec3 p = copy.transform().position();
            p.z = -10000.0f;
            copy.transform().setPosition(p);
            copy.transform().SetParent(&transform(), true);
            for (const Sizing& size : {mostTurns, longest}) copy.SizeInAdvance(*size.note, size.length);
            copy.musicNotes.reserve(noteCount);
            // Named "[first - last] | template" as it is built: room for the song's largest indices.
            copy.gameObject().reserveName(2 * std::to_string(notes.size()).size() + note.platformTemplateName.size() + 8);
            // Its notes and the last platform's two triggers become its children.
            copy.transform().ReserveChildren(copy.transform().children().size() + noteCount + 2);
        });
    }
    for (const auto& [name, peak] : peaks.notes) {
        if (dictNotePool.find(name) != dictNotePool.end()) continue;
        MakeCopiesInAdvance(NotePool(name), peak, [&](MusicNote& copy) { copy.transform().SetParent(&transform(), true); });
    }
    // The last platform's triggers are made now, hidden, and taken when it is built.
    if (!notes.empty() && !isLoop) {
        spareTriggers_.clear();
        for (const engine::Ref<engine::GameObject>* templ : {&winTriggerTemplate, &stopTriggerTemplate}) {
            if (!*templ) continue;
            engine::GameObject& spare = engine::Instantiate(**templ, &transform());
            spare.SetActive(false);
            spareTriggers_.push_back({templ->get(), engine::Ref<engine::GameObject>(&spare)});
        }
    }
    // Every decoration tile kind has copies waiting: the strip picks its kinds at random.
    std::size_t decoratorCopies = 0;
    if (themeSetting) {
        std::vector<IMapDecorator*> tiles;
        for (const engine::Ref<engine::GameObject>& templ : themeSetting->Decorators) {
            if (!templ || dictDecoratorPool.find(templ->name()) != dictDecoratorPool.end()) continue;
            IPool<IMapDecorator>& pool =
                PoolFor(dictDecoratorPool, templ->name(), "decoration tile", [&]() -> engine::GameObject& { return *templ; });
            tiles.clear();
            for (std::int32_t i = 0; i < s.kMapDecoratorPreloadCount; ++i) tiles.push_back(pool.attainReusable());
            for (IMapDecorator* tile : tiles) pool.releaseReusable(tile);
            decoratorCopies += tiles.size();
        }
    }
    // The copies made above are the generator's children now, or become them once used (the tiles);
    // giving them back in play then never grows its list of children.
    transform().ReserveChildren(transform().children().size() + decoratorCopies);
    // Each platform and tile in use is given back by a routine of its own, after a delay.
    engine::ReserveRoutineFrames(platformCopies, [this] { return RetrievePlatformAfter(nullptr, true); });
    engine::ReserveRoutineFrames(decoratorCopies, [this] { return RetrieveDecoratorAfter(nullptr, true); });
}

IMapPlatform* MapGenerator::BuildInitialMap(std::int32_t fromIndex) {
    // Twisted platforms take their control points from the spline facility's shared pool; a level
    // sizes it once instead of letting it grow and shrink as the track is built.
    engine::SplineControlPointPool& points = engine::SplineControlPointPool::Shared();
    points.Clear();
    points.SetMinimum(100);
    points.SetThreshold(200);
    points.Reset();

    NoteList& notes = songData();
    if (fromIndex < 0 || static_cast<std::size_t>(fromIndex) >= notes.size())
        throw std::out_of_range("MapGenerator: the start note " + std::to_string(fromIndex) + " is not a note of the song");
    _currentNoteIndex = fromIndex;
    const float startTime = notes[static_cast<std::size_t>(fromIndex)].time;
    IMapPlatform* first = PreloadPlatformIfNeeded(false, startTime);
    const MapSetting& s = Setting();
    _currentDecoratorZ = (startTime - 1.5f * s.kStartTimePadding) * L();
    for (std::int32_t i = 0; i < s.kMapDecoratorPreloadCount; ++i) PutNextDecorator();
    return first;
}

void MapGenerator::BuildMapWithDecoratorOnly() {
    const MapSetting& s = Setting();
    _currentNoteIndex = 0;
    _currentDecoratorZ = -1.5f * s.kStartTimePadding * L();
    for (std::int32_t i = 0; i < s.kMapDecoratorPreloadCount; ++i) PutNextDecorator();
}

IMapPlatform* MapGenerator::PreloadPlatformIfNeeded(bool playAnim, float musicTime) {
    const MapSetting& s = Setting();
    NoteList& notes = songData();
    IMapPlatform* result = nullptr;
    while (_currentNoteIndex >= 0 && static_cast<std::size_t>(_currentNoteIndex) < notes.size() &&
           notes[static_cast<std::size_t>(_currentNoteIndex)].time - musicTime < s.kMapPlatformLoadNextThreshold) {
        IMapPlatform* p = BuildNextPlatform();
        if (!p) break;
        if (playAnim) {
            engine::Transform& t = p->transform();
            glm::vec3 local = t.localPosition();
            const float z = local.z;
            local.z += s.kMapPlatformAppearAnimDistance;
            t.setLocalPosition(local);
            engine::tween::LocalMoveZ(t, z, s.kMapPlatformAppearAnimDuration);
        }
        if (!result) result = p;
    }
    return result;
}

bool MapGenerator::HasNoNoteRemainToBuild() {
    if (static_cast<std::size_t>(std::max(_currentNoteIndex, 0)) < songData().size()) return false;
    if (isLoop) {
        _currentNoteIndex = 0;
        return false;
    }
    return true;
}

MapGenerator::Span MapGenerator::PlatformSpan(std::int32_t start, std::int32_t end, bool first) const {
    const NoteList& notes = songData();
    const MapSetting& s = Setting();
    const float lf = L();
    const float t0 = notes[static_cast<std::size_t>(start)].time;
    const float t1 = notes[static_cast<std::size_t>(end)].time;
    Span span;
    span.padding = start == end || std::fabs(t1 - t0) < 0.001f ? s.kPaddingTimeLengthForShortPlatform
                                                               : s.kPaddingTimeLengthForLongPlatform;
    span.z = (t0 - span.padding) * lf;
    span.length = (t1 - t0 + 2.0f * span.padding) * lf;
    if (first) {
        span.z -= s.kStartTimePadding * lf;
        span.length += s.kStartTimePadding * lf;
    }
    if (static_cast<std::size_t>(end) + 1 == notes.size()) {
        const float a = s.ChainLength(s.beforeWinAnimChainStart);
        const float b = s.ChainLength(s.beforeWinAnimChainLoop);
        span.length += (a + b + endTimePadding + s.kPaddingTimeAfterEnd) * lf;
    }
    return span;
}

IMapPlatform* MapGenerator::BuildNextPlatform() {
    if (HasNoNoteRemainToBuild()) return nullptr;
    NoteList& notes = songData();
    if (notes.empty()) return nullptr;  // loop mode over an empty song: nothing to build
    const auto count = static_cast<std::int32_t>(notes.size());

    // The notes of this platform: one note, or a chain of linked ones.
    const std::int32_t start = _currentNoteIndex;
    for (std::int32_t i = start; notes[static_cast<std::size_t>(i)].linkWithTheNext && i + 1 != count; ++i)
        ++_currentNoteIndex;
    const std::int32_t end = _currentNoteIndex;
    _currentNoteIndex = end + 1;
    NoteData& startNote = notes[static_cast<std::size_t>(start)];
    const float t0 = startNote.time;
    const float t1 = notes[static_cast<std::size_t>(end)].time;
    const Span span = PlatformSpan(start, end, _isFirstPlatform);
    const float padding = span.padding;

    IMapPlatform& platform = *PlatformPool(startNote.platformTemplateName).attainReusable();
    nameBuffer_.clear();
    fmt::format_to(std::back_inserter(nameBuffer_), "[{0} - {1}] | {2}", start, end, startNote.platformTemplateName);
    platform.gameObject().assignName(std::string_view(nameBuffer_.data(), nameBuffer_.size()));
    engine::Transform& pt = platform.transform();
    pt.SetParent(&transform(), true);
    pt.setLocalPosition({startNote.xPlatform, startNote.yPlatform, 0.0f});
    platform.firstNoteData = &startNote;
    if (IMapPlatform* previous = previousMapPlatform.get()) previous->SetNextMapPlatform(&platform);

    const float z = span.z;
    const float length = span.length;
    // A copy that was the first or last platform earlier in the level comes back as an ordinary
    // one: its old flags would give it another begin trigger and switch off its zones.
    platform.isFirstPlatform = false;
    platform.isLastPlatform = false;
    if (_isFirstPlatform) {
        engine::Log::Info("MapGenerator: isFirstPlatform");
        platform.isFirstPlatform = true;
    }
    if (end + 1 == count) {
        engine::Log::Info("MapGenerator: isLastPlatform");
        platform.isLastPlatform = true;
    }
    previousMapPlatform = &platform;
    platform.SetLength(length);
    platform.SetZPosition(z);
    platform.SetSpan(z, length);

    PlaceEnterZone(platform, startNote, t0, padding);
    PlaceLeaveZone(platform, startNote, t1, padding);
    PlaceNotes(platform, start, end);

    if (!platform.isFirstPlatform && !platform.isLastPlatform)
        if (auto* move = platform.gameObject().GetComponent<IMove>()) {
            move->Setup();
            move->StartMoving();
        }
    _isFirstPlatform = false;
    return &platform;
}

engine::GameObject& MapGenerator::PutTrigger(const engine::Ref<engine::GameObject>& templ, IMapPlatform& platform,
                                             float depth, std::string_view what) {
    if (!templ) throw std::logic_error("MapGenerator: the scene gave no " + std::string(what) + " trigger template");
    engine::GameObject* made = nullptr;
    for (SpareTrigger& spare : spareTriggers_) {
        if (spare.templ != templ.get() || !spare.copy || spare.copy->destroyPending()) continue;
        made = spare.copy.get();
        spare.copy = nullptr;
        // Under the platform with the template's own local pose, as a copy made there would be.
        made->transform().SetParent(&platform.transform(), false);
        made->SetActive(true);
        break;
    }
    engine::GameObject& trigger = made ? *made : engine::Instantiate(*templ, &platform.transform());
    const glm::vec3 at = platform.transform().localPosition();
    trigger.transform().setPosition(ToWorld({at.x, at.y, depth}));
    return trigger;
}

void MapGenerator::PlaceEnterZone(IMapPlatform& platform, const NoteData& start, float t0, float padding) {
    const float lf = L();
    if (platform.isFirstPlatform) {
        SetZoneEnabled(platform.beforeEnterTrigger, false);
        // At the start note, not at song time 0: the music starts from the start note's time when
        // the runner gets here (see the file comment).
        PutTrigger(beginTriggerTemplate, platform, t0 * lf, "begin");
        return;
    }
    // The zone ends at the start note.
    PlaceZone(platform.beforeEnterTrigger, -(padding + start.beforeLandingDuration) * lf, t0 * lf);
}

void MapGenerator::PlaceLeaveZone(IMapPlatform& platform, const NoteData& start, float t1, float padding) {
    const float lf = L();
    if (platform.isLastPlatform) {
        SetZoneEnabled(platform.afterLeaveTrigger, false);
        engine::Log::Info("Put Win Trigger");
        PutTrigger(winTriggerTemplate, platform, t1 * lf, "win");
        engine::Log::Info("Put Stop Trigger");
        PutTrigger(stopTriggerTemplate, platform, (t1 + endTimePadding) * lf, "stop");
        return;
    }
    // The zone begins at the end note; its depth is the start note's, also for a chain.
    PlaceZone(platform.afterLeaveTrigger, (padding + start.beforeLandingDuration) * lf, t1 * lf);
}

void MapGenerator::PlaceZone(engine::Transform* zone, float reach, float depth) {
    if (!zone) return;
    SizeAlongZ(ZoneCollider(zone), std::fabs(reach), reach / 2.0f);
    const glm::vec3 at = ToLocal(zone->position());
    zone->setPosition(ToWorld({at.x, at.y, depth}));
}

void MapGenerator::PlaceNotes(IMapPlatform& platform, std::int32_t start, std::int32_t end) {
    NoteList& notes = songData();
    const float lf = L();
    const bool debug = setting && setting->kEnableDebug;
    platform.musicNotes.clear();
    const float platformY = platform.transform().localPosition().y;
    for (std::int32_t i = start; i <= end; ++i) {
        NoteData& data = notes[static_cast<std::size_t>(i)];
        MusicNote& note = *NotePool(data.noteTemplateName).attainReusable();
        engine::Transform& nt = note.transform();
        nt.SetParent(&platform.transform(), true);
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, i);
        note.gameObject().assignName(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
        note.noteData = &data;

        const float depth = data.time * lf;
        const float localZ = platform.transform().InverseTransformPoint(ToWorld({0.0f, 0.0f, depth})).z;
        const float x = (platform.isLastPlatform ? notes[static_cast<std::size_t>(start)].xPlatform : data.xPlatform) +
                        platform.GetPlatformLocalX(localZ);
        nt.setPosition(ToWorld({x, platformY, depth}));
        glm::vec3 position;
        glm::vec3 euler;
        platform.ComputeSnapTransform(nt.position(), nt.eulerAngles(), position, euler);
        nt.setPosition(position);
        nt.setEulerAngles(euler);

        if (note.beforeNoteTrigger) {
            const float zone = data.beforeNoteDuration * lf;
            const float noteDepth = note.noteTrigger ? note.noteTrigger->size.z : 0.0f;
            SizeAlongZ(note.beforeNoteTrigger, zone, -(zone + noteDepth) / 2.0f);
        }
        if (note.beforeWallTrigger) {
            const float zone = data.beforeWallDuration * lf;
            const float wall = note.visualWall ? note.visualWall->transform().localScale().z : 0.0f;
            SizeAlongZ(note.beforeWallTrigger, zone, -(wall + zone) / 2.0f);
        }
        if (note.debugTime) {
            note.debugTime->gameObject().SetActive(debug);
            if (debug) note.debugTime->text = std::to_string(data.id);
        }
        platform.musicNotes.push_back(&note);
    }
}

void MapGenerator::PutNextDecorator() {
    if (!themeSetting || themeSetting->Decorators.empty())
        throw std::logic_error("MapGenerator: the theme has no decoration tiles");
    const engine::Ref<engine::GameObject>& templ = OpUtils::GetRandomElement(themeSetting->Decorators);
    if (!templ) throw std::logic_error("MapGenerator: a decoration tile of the theme is gone");
    const std::string& name = templ->name();
    IMapDecorator& tile = *PoolFor(dictDecoratorPool, name, "decoration tile", [&]() -> engine::GameObject& {
                               return *templ;
                           }).attainReusable();
    tile.gameObject().assignName(name);
    engine::Transform& t = tile.transform();
    t.SetParent(&transform(), true);
    const glm::vec3 c = tile.GetCenter();
    const glm::vec3 size = tile.GetSize();
    const glm::vec3 local = t.localPosition();
    t.setLocalPosition({local.x - c.x, local.y, _currentDecoratorZ + size.z / 2.0f - c.z});
    _currentDecoratorZ += size.z;
}

void MapGenerator::OnMusicNoteIndexChanged(std::int32_t /*noteIndex*/, float musicTime) {
    PreloadPlatformIfNeeded(true, musicTime);
}

void MapGenerator::OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& collider) {
    if (triggerType != TriggerType::AfterLeavePlatformTrigger) return;
    if (auto* platform = collider.gameObject().GetComponentInParent<IMapPlatform>()) RetrievePlatform(platform, false);
}

void MapGenerator::RetrievePlatform(IMapPlatform* mapPlatform, bool immediate) {
    if (!mapPlatform || HasNoNoteRemainToBuild()) return;
    StartCoroutine(RetrievePlatformAfter(engine::Ref<IMapPlatform>(mapPlatform), immediate));
}

void MapGenerator::OnDecoratorLeaveCatcher(engine::BoxCollider& collider) {
    if (auto* decorator = collider.gameObject().GetComponentInParent<IMapDecorator>()) RetrieveDecorator(decorator, false);
}

void MapGenerator::RetrieveDecorator(IMapDecorator* decorator, bool immediate) {
    if (!decorator) return;
    if (HasNoNoteRemainToBuild() && !isLoop) return;
    StartCoroutine(RetrieveDecoratorAfter(engine::Ref<IMapDecorator>(decorator), immediate));
}

engine::Routine MapGenerator::RetrievePlatformAfter(engine::Ref<IMapPlatform> mapPlatform, bool immediate) {
    if (!immediate) co_await delayBeforeRetrievePlatform;
    IMapPlatform* platform = mapPlatform.get();
    if (!platform || platform->musicNotes.empty()) co_return;
    NoteData* first = platform->musicNotes.front()->noteData;
    for (MusicNote* note : platform->musicNotes) {
        if (!note || !note->noteData) continue;
        note->transform().SetParent(&transform(), true);
        NotePool(note->noteData->noteTemplateName).releaseReusable(note);
    }
    if (first) PlatformPool(first->platformTemplateName).releaseReusable(platform);
}

engine::Routine MapGenerator::RetrieveDecoratorAfter(engine::Ref<IMapDecorator> decorator, bool immediate) {
    if (!immediate) co_await delayBeforeRetrieveDecorator;
    IMapDecorator* tile = decorator.get();
    if (!tile) co_return;
    const auto it = dictDecoratorPool.find(tile->gameObject().name());
    if (it != dictDecoratorPool.end())
        it->second->releaseReusable(tile);
    else
        engine::Destroy(tile->gameObject());
    PutNextDecorator();
}

}  // namespace rr

/*
 * Builds a song's track without playing it and reports what stands where. The command line fills
 * TrackOptions, BuildTrack loads the inputs and drives the generator, and TrackJson then reads the
 * finished scene back into one JSON document. That document is either dumped as it is or turned
 * into text by PrintText, so both outputs show the same measurements. Depths are given along the
 * generator's z axis. The notes are reached through SongData::Instance(), so the track must be
 * built before anything is described.
 */
#include "tools/track/TrackCommands.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/core/OpUtils.h"
#include "game/devtools/TrackRig.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSettingLoader.h"
#include "game/gameplay/map/IMapDecorator.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/song/NoteList.h"
#include "game/song/SongData.h"
#include "game/song/SongFormatError.h"
#include "tools/OptionChecks.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Values of one command line. The optional fields keep "not given" apart from a given 0: without
// time the start note's time is used, and without endPadding the map setting's own padding.
struct TrackOptions {
    std::string song;
    std::string setting;
    int from = 0;
    std::optional<float> time;
    std::string theme = "Meadow";
    std::optional<float> endPadding;
    std::string assetsDir;
    std::uint32_t seed = 1;
    bool json = false;
};

// An hour of music after the last note is more than any level needs.
constexpr double kMaxEndPadding = 3600.0;

// Keeps three decimals, enough to hide float noise: 2.7182 becomes 2718.2, then 2718, then 2.718.
// The value is widened first so that the division yields the double that prints briefly.
double Round(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// A box volume's depth range in the generator's space.
Json Zone(const char* zone, const engine::BoxCollider* box, const engine::Transform& generator) {
    Json z;
    z["zone"] = zone;
    // A missing box still gets an entry, holding just its name and "present": false. Entries for
    // real boxes have no "present" key, so a reader must test for the key and not expect true.
    if (!box) {
        z["present"] = false;
        return z;
    }
    const engine::Obb world = box->worldBox();
    // The centre is taken into the generator's space but the half extent stays in world units
    // along world z. The two agree only while the generator is neither rotated nor scaled. A
    // centre of 12 with a half extent of 1.5 gives 10.5 to 13.5.
    const float centre = generator.InverseTransformPoint(world.center).z;
    const float half = world.AabbHalfExtents().z;
    z["layer"] = std::string(engine::Layers::LayerToName(box->gameObject().layer()));
    z["enabled"] = box->enabled();
    z["from"] = Round(centre - half);
    z["to"] = Round(centre + half);
    return z;
}

Json PlatformJson(const IMapPlatform& p, const engine::Transform& generator) {
    Json j;
    j["name"] = p.gameObject().name();
    j["template"] = p.firstNoteData ? p.firstNoteData->platformTemplateName : "";
    const NoteList& notes = SongData::Instance()->notes;
    j["firstNote"] = notes.IndexOf(p.firstNoteData);
    // The last entry of musicNotes is taken as the platform's last note; a platform without music
    // notes reports -1.
    j["lastNote"] = p.musicNotes.empty() ? -1 : notes.IndexOf(p.musicNotes.back()->noteData);
    // The local position is already in the generator's space, because TrackJson passes only direct
    // children of the generator. Music notes may sit deeper, so theirs are converted from world
    // positions below.
    const glm::vec3 at = p.transform().localPosition();
    j["x"] = Round(at.x);
    j["y"] = Round(at.y);
    j["begin"] = Round(p.spanBegin());
    j["length"] = Round(p.spanLength());
    // Rounded from the exact sum, so it can differ in the last decimal from "begin" plus "length":
    // 0.0004 and 0.0004 both print as 0, while their end prints as 0.001.
    j["end"] = Round(p.spanBegin() + p.spanLength());
    j["first"] = p.isFirstPlatform;
    j["last"] = p.isLastPlatform;
    Json zones = Json::array();
    zones.push_back(Zone("beforeEnter", ZoneCollider(p.beforeEnterTrigger), generator));
    zones.push_back(Zone("afterLeave", ZoneCollider(p.afterLeaveTrigger), generator));
    j["zones"] = std::move(zones);
    Json music = Json::array();
    for (const MusicNote* n : p.musicNotes) {
        const glm::vec3 pos = generator.InverseTransformPoint(n->transform().position());
        Json note;
        note["index"] = notes.IndexOf(n->noteData);
        note["template"] = n->noteData ? n->noteData->noteTemplateName : "";
        note["x"] = Round(pos.x);
        note["y"] = Round(pos.y);
        note["z"] = Round(pos.z);
        Json noteZones = Json::array();
        noteZones.push_back(Zone("note", n->noteTrigger, generator));
        noteZones.push_back(Zone("beforeNote", n->beforeNoteTrigger, generator));
        // Listed only when the note has such a trigger, whereas the two zones above always appear,
        // if need be as not present.
        if (n->beforeWallTrigger) noteZones.push_back(Zone("beforeWall", n->beforeWallTrigger, generator));
        note["zones"] = std::move(noteZones);
        music.push_back(std::move(note));
    }
    j["notes"] = std::move(music);
    return j;
}

// The depth of the first live trigger object on `layer` under the generator, or null.
Json TriggerDepth(const engine::Engine& engine, const engine::Transform& generator, const char* layer) {
    const int number = engine::Layers::NameToLayer(layer);
    for (const auto& object : engine.objects()) {
        // Templates and dead objects can still be in the engine's list, and neither is part of the
        // built track.
        if (object->isTemplate() || !object->alive() || object->layer() != number) continue;
        // Layers are shared by the whole engine, so the object must also belong to this generator.
        if (!object->transform().IsChildOf(generator)) continue;
        return Round(generator.InverseTransformPoint(object->transform().position()).z);
    }
    return nullptr;
}

Json TrackJson(const engine::Engine& engine, const MapGenerator& generator, const TrackOptions& options, float time) {
    const engine::Transform& g = generator.transform();
    // Platforms in track order: the generator's children, sorted by where they begin.
    std::vector<const IMapPlatform*> platforms;
    std::vector<const IMapDecorator*> tiles;
    for (const engine::Transform* child : g.children()) {
        const engine::GameObject& go = child->gameObject();
        // Must come before the component lookups: a pooled copy has the same components as one in
        // use and would be reported as a platform or tile.
        if (!go.activeSelf()) continue;  // idle copies in the pools
        if (const auto* p = go.GetComponent<IMapPlatform>()) platforms.push_back(p);
        if (const auto* d = go.GetComponent<IMapDecorator>()) tiles.push_back(d);
    }
    // Child order says nothing reliable about place on the track, so the platforms are ordered by
    // depth. The tiles stay in child order.
    std::sort(platforms.begin(), platforms.end(),
              [](const IMapPlatform* a, const IMapPlatform* b) { return a->spanBegin() < b->spanBegin(); });
    Json doc;
    doc["song"] = options.song;
    doc["setting"] = generator.setting->name;
    doc["lengthFactor"] = generator.setting->kLengthFactor;
    doc["from"] = options.from;
    doc["time"] = Round(time);
    // Read after building, so this is how far the generator has got through the song, not the note
    // the level starts at.
    doc["nextNote"] = generator._currentNoteIndex;
    doc["noteCount"] = SongData::Instance()->notes.size();
    Json list = Json::array();
    for (const IMapPlatform* p : platforms) list.push_back(PlatformJson(*p, g));
    doc["platforms"] = std::move(list);
    doc["triggers"] = {{"begin", TriggerDepth(engine, g, "BeginTrigger")},
                       {"win", TriggerDepth(engine, g, "WinTrigger")},
                       {"stop", TriggerDepth(engine, g, "StopTrigger")}};
    Json decorations = Json::array();
    for (const IMapDecorator* d : tiles) {
        // GetCenter is local to the tile, so it goes through world space into the generator's
        // space. A centre of 40 with a depth of 20 is listed as 30 to 50.
        const float centre = g.InverseTransformPoint(d->transform().TransformPoint(d->GetCenter())).z;
        const float depth = d->GetSize().z;
        decorations.push_back({{"name", d->gameObject().name()}, {"from", Round(centre - depth / 2)}, {"to", Round(centre + depth / 2)}});
    }
    doc["decorations"] = std::move(decorations);
    return doc;
}

// Relies on the keys and value types that TrackJson writes. Reading a missing key from a const
// document is undefined, so a key renamed there must be renamed here too.
void PrintText(const Json& doc, std::ostream& out) {
    out << fmt::format("{}: {} notes, track built from note {} up to music time {} (next note {})\n",
                       doc["song"].get<std::string>(), doc["noteCount"].get<std::size_t>(), doc["from"].get<int>(),
                       doc["time"].get<float>(), doc["nextNote"].get<int>());
    for (const Json& p : doc["platforms"]) {
        out << fmt::format("{:<32} {:>8.2f} .. {:>8.2f}  x {:>5.2f}  y {:>5.2f}  notes {}{}{}\n",
                           p["name"].get<std::string>(), p["begin"].get<float>(), p["end"].get<float>(),
                           p["x"].get<float>(), p["y"].get<float>(), p["notes"].size(),
                           p["first"].get<bool>() ? "  first" : "", p["last"].get<bool>() ? "  last" : "");
    }
    // A trigger that was not found is null, and asking null for a float would throw, so it is
    // shown as a dash.
    auto depth = [](const Json& v) { return v.is_null() ? std::string("-") : fmt::format("{:.2f}", v.get<float>()); };
    out << fmt::format("triggers: begin {}  win {}  stop {}\n", depth(doc["triggers"]["begin"]),
                       depth(doc["triggers"]["win"]), depth(doc["triggers"]["stop"]));
    out << fmt::format("decoration tiles: {}\n", doc["decorations"].size());
}

// Runs the whole command: inputs, engine, rig, generator, output. The engine is local and must
// outlive the rig and the generator, which is why the document is built and printed before
// returning.
void BuildTrack(const TrackOptions& options, Streams streams) {
    const fs::path assetsDir = StreamingAssetsDir(options.assetsDir);
    const std::string songText = ReadWholeFile(options.song, input_limit::kSongText);

    engine::EngineConfig config;
    config.streamingAssetsPath = assetsDir;
    engine::Engine engine(config);
    engine.scenes().Register("Track", [] {});
    engine.scenes().LoadScene("Track");
    // Seeded before the rig loads or builds anything, so the random choices made on the way repeat
    // for the same seed.
    OpUtils::Seed(options.seed);

    TrackRig rig(engine);
    // Optional so that it can be filled inside the try block and still be used after it.
    std::optional<MapSetting> setting;
    try {
        setting = rig.LoadMapSetting(options.setting);
    } catch (const DataAssetError& e) {
        throw ToolError(options.setting + ": " + e.what());
    }
    ThemeSetting theme = rig.LoadTheme(options.theme);
    // Has to be read here, because the setting is moved into the rig by the Build call below.
    const float endPadding = options.endPadding.value_or(setting->kMaxEndTimePadding);
    // A pointer carries the result out of the try block, as a reference could not be bound later.
    MapGenerator* built = nullptr;
    try {
        built = &rig.Build(songText, std::move(*setting), std::move(theme), endPadding);
    } catch (const SongFormatError& e) {
        throw ToolError(options.song + ": " + e.what());
    }
    MapGenerator& generator = *built;
    const NoteList& notes = rig.song().notes;
    // Comes before the range check, whose message computes size() - 1 and would wrap around for an
    // empty song.
    if (notes.empty()) throw ToolError(options.song + ": the song has no notes");
    // The upper bound depends on the song, so it can't be checked while options are parsed. With
    // 120 notes the valid range is 0 to 119. The negative test goes first because the cast would
    // turn -1 into a huge index.
    if (options.from < 0 || static_cast<std::size_t>(options.from) >= notes.size())
        throw UsageError(fmt::format("--from: must be a note index from 0 to {} (the song has {} notes)",
                                     notes.size() - 1, notes.size()));
    generator.BuildInitialMap(options.from);
    // Indexing is covered by the range check above.
    const float time = options.time.value_or(notes[static_cast<std::size_t>(options.from)].time);
    // Follows BuildInitialMap, extending the track from the state that call leaves behind.
    generator.PreloadPlatformIfNeeded(false, time);

    const Json doc = TrackJson(engine, generator, options, time);
    if (options.json)
        streams.out << doc.dump(2) << '\n';
    else
        PrintText(doc, streams.out);
}

}  // namespace

// Ties the options to one shared TrackOptions, which the stored action also holds, so the values
// outlive this function. The callback only sets the command; BuildTrack runs when the caller
// invokes it. The command reference itself must stay valid until parsing is done.
void AddTrackCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    auto options = std::make_shared<TrackOptions>();
    CLI::App* track = app.add_subcommand("track", "Build a song's track headless and print its platforms and triggers.");
    track->add_option("song", options->song, "The song text (a level, as `level generate` writes it)")->required();
    track->add_option("--setting", options->setting, "The song's map setting (JSON)")->required();
    track->add_option("--from", options->from, "The note the level starts at (default 0)")
        ->check(WholeNumberOf<int>(0));
    track->add_option("--time", options->time, "Build everything due up to this music time, seconds")
        ->check(FiniteNumber(0.0, kNoUpperLimit, "seconds"));
    track->add_option("--theme", options->theme, "The decoration theme (default Meadow)");
    track->add_option("--end-padding", options->endPadding,
                      "Seconds of music after the last note (default: the setting's kMaxEndTimePadding)")
        ->check(FiniteNumber(0.0, kMaxEndPadding, "seconds"));
    track->add_option("--assets-dir", options->assetsDir, "The streaming-assets folder (default: the built one)");
    track->add_option("--seed", options->seed, "Seed of the decoration choices (default 1)")
        ->check(WholeNumberOf<std::uint32_t>());
    track->add_flag("--json", options->json, "Print one JSON document");
    track->callback([&command, options, streams] { command = [options, streams] { BuildTrack(*options, streams); }; });
}

}  // namespace rr::tool

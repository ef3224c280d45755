// The asset store: archives and their assets load on a worker and complete on the main thread,
// during a frame; errors name the archive or the file; the results come in name order.

#include "engine/EngineComponents.h"
#include "engine/assets/AssetStore.h"

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/EngineTest.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AssetStore;
using engine::GameObject;
using engine::Routine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The root the store gets as streamingAssetsPath. Archive names are resolved below its
// AssetBundle/Android folder, so "sounds/ui" means AssetBundle/Android/sounds/ui under this path.
const std::filesystem::path kStreamingAssets = std::filesystem::path(RR_TEST_DATA_DIR) / "assets";

// Keeps the order of the results, so an ElementsAre on the returned list checks the store's name
// order as well as which assets were loaded.
template <class T>
std::vector<std::string> Names(const engine::AssetsRequest<T>& request) {
    std::vector<std::string> names;
    for (const auto& loaded : request.results()) names.push_back(loaded.name);
    return names;
}

// The helpers build on one another: LoadAll calls Archive, and both pass their request to Finish.
// A load call returns its request at once, the worker posts its result to engine_.mainThread(),
// and a frame then completes the request. A test therefore has to run frames before it looks at a
// result; waiting alone completes nothing.
class AssetStoreTest : public rr::test::EngineTest {
protected:
    AssetStoreTest() : AssetStoreTest(kStreamingAssets) {}
    // Takes the root as a parameter so that a derived fixture can point the store at another
    // folder. The component types are registered here, before a test loads templates, because a
    // template names its components by type and an unregistered type is an error.
    explicit AssetStoreTest(const std::filesystem::path& streamingAssets) : EngineTest(Config(streamingAssets)) {
        engine::RegisterEngineComponents(store().components());
    }

    // Static because it runs while the arguments of the EngineTest base are evaluated, before
    // there is a fixture object to call a method on.
    static engine::EngineConfig Config(const std::filesystem::path& streamingAssets) {
        engine::EngineConfig config = MakeConfig();
        config.streamingAssetsPath = streamingAssets;
        return config;
    }

    AssetStore& store() { return engine_.assets(); }

    // Runs frames until the request is done, waiting for the worker between them.
    void Finish(const std::shared_ptr<engine::AssetRequest>& request) {
        // The wait returns when something is queued or after 10 seconds, and the frame then runs
        // in either case. The bound of 1000 rounds turns a request that does not complete into a
        // failed assertion instead of an endless loop.
        for (int i = 0; i < 1000 && !request->isDone(); ++i) {
            engine_.mainThread().WaitForPending(std::chrono::seconds(10));
            Frames(1);
        }
        // A failed ASSERT_TRUE returns from Finish, not from the test that called it, so the
        // caller goes on with a request that is not done.
        ASSERT_TRUE(request->isDone()) << request->description();
    }

    // Uses EXPECT_TRUE because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. A failed load gives a null archive, which LoadAll checks for.
    std::shared_ptr<const engine::AssetArchive> Archive(const std::string& path) {
        auto request = store().LoadArchive(path);
        Finish(request);
        EXPECT_TRUE(request->succeeded()) << request->error();
        return request->archive();
    }

    // Returns null when the archive did not load. It does not check that the asset load succeeded,
    // since the tests with broken files need the request back to read its error and its partial
    // results.
    template <class T>
    std::shared_ptr<engine::AssetsRequest<T>> LoadAll(const std::string& path) {
        auto archive = Archive(path);
        if (!archive) return nullptr;
        auto request = store().LoadAllAssets<T>(*archive);
        Finish(request);
        return request;
    }
};

// Steps through both loads by hand instead of calling Finish, to look at the moment between the
// worker's result being queued and the frame that applies it.
TEST_F(AssetStoreTest, RequestsCompleteOnlyDuringAFrameAfterTheWorkerHandsThemBack) {
    auto archiveRequest = store().LoadArchive("prefabs/mapelements/platform");
    EXPECT_FALSE(archiveRequest->isDone());
    EXPECT_EQ(archiveRequest->progress(), 0.0f);
    // Waiting does not run what is queued, so the request still has to be unfinished right after
    // this line.
    ASSERT_TRUE(engine_.mainThread().WaitForPending(std::chrono::seconds(10)));
    EXPECT_FALSE(archiveRequest->isDone()) << "the worker's result waits for the main thread";
    Frames(1);
    ASSERT_TRUE(archiveRequest->succeeded()) << archiveRequest->error();
    EXPECT_EQ(archiveRequest->progress(), 1.0f);
    const auto archive = archiveRequest->archive();
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->folder(), kStreamingAssets / "AssetBundle/Android/prefabs/mapelements/platform");
    EXPECT_EQ(archive->folder(), store().ArchiveFolder("prefabs/mapelements/platform"));

    // Counted before the load starts. The same number once the worker's result is queued shows
    // that the worker created no game objects.
    const std::size_t objectsBefore = engine_.objects().size();
    auto templates = store().LoadAllAssets<GameObject>(*archive);
    // Polls for up to 100 times 100 ms, 10 seconds in all, without running a frame, so the result
    // stays in the queue for the two checks below.
    for (int i = 0; i < 100 && engine_.mainThread().pending() == 0; ++i)
        engine_.mainThread().WaitForPending(std::chrono::milliseconds(100));
    EXPECT_FALSE(templates->isDone());
    EXPECT_EQ(engine_.objects().size(), objectsBefore) << "templates are built on the main thread, in a frame";
    Finish(templates);
    ASSERT_TRUE(templates->succeeded()) << templates->error();
    EXPECT_THAT(Names(*templates), ElementsAre("Bumper", "Tile"));
    for (const auto& loaded : templates->results()) {
        ASSERT_TRUE(loaded.asset);
        EXPECT_TRUE(loaded.asset->isTemplate());
    }
    // childCount takes in direct children alone: Edge and Body make 2, while Marker sits below
    // Edge.
    EXPECT_EQ(templates->Find("Tile")->transform().childCount(), 2);
    EXPECT_FALSE(templates->Find("Missing"));
}

// Loads an archive's templates from a routine, the way a resource database does, and makes a copy.
class Loader final : public engine::Component {
    RR_COMPONENT(Loader)
public:
    // A log of what the routine reached, read by the test afterwards. A failed archive would leave
    // two entries, the frame and the error; a good one leaves three.
    std::vector<std::string> steps;
    // Set on both ways out of Load, so the test's frame loop also ends when the archive fails.
    bool done = false;
    engine::Ref<GameObject> copy;

    // The path is taken by value because the coroutine goes on after the call that started it has
    // returned. A reference to the caller's temporary string would dangle after the first
    // suspension.
    Routine Load(std::string path) {
        auto archive = gameObject().engine().assets().LoadArchive(path);
        // As a named local, the wait lives in the coroutine's frame and so lasts across the
        // suspension.
        engine::WaitUntil listed = archive->untilDone();
        co_await listed;
        steps.push_back("archive in frame " + std::to_string(engine::Time::frameCount()));
        if (!archive->succeeded()) {
            steps.push_back(archive->error());
            done = true;
            co_return;
        }
        // archive() is dereferenced here, which is valid because the failure branch above has
        // already left the routine; a failed request has a null archive.
        auto templates = gameObject().engine().assets().LoadAllAssets<GameObject>(*archive->archive());
        engine::WaitUntil loaded = templates->untilDone();
        co_await loaded;
        // The loop variable hides the WaitUntil of the same name, which has done its work by now.
        for (const auto& loaded : templates->results()) steps.push_back("loaded " + loaded.name);
        copy = &engine::Instantiate(*templates->Find("Tile"));
        done = true;
    }
};

TEST_F(AssetStoreTest, ARoutineWaitsForBothStepsAndInstantiatesALoadedTemplate) {
    auto& loader = GameObject::Create("loader").AddComponent<Loader>();
    loader.StartCoroutine(loader.Load("prefabs/mapelements/platform"));
    // Frames do two jobs here: they complete the requests and they resume the waiting routine. The
    // shorter wait of 200 ms matters in rounds where the routine needs a frame but the queue has
    // nothing to offer.
    for (int i = 0; i < 1000 && !loader.done; ++i) {
        engine_.mainThread().WaitForPending(std::chrono::milliseconds(200));
        Frames(1);
    }
    ASSERT_TRUE(loader.done);
    // One entry for the archive plus one for each of the two templates, Bumper and Tile. The size
    // is asserted first so that the indexing below stays in range.
    ASSERT_EQ(loader.steps.size(), 3u);
    EXPECT_THAT(loader.steps[0], HasSubstr("archive in frame"));
    EXPECT_EQ(loader.steps[1], "loaded Bumper");
    EXPECT_EQ(loader.steps[2], "loaded Tile");

    ASSERT_TRUE(loader.copy);
    GameObject& copy = *loader.copy;
    // The source is a template and the copy is a live object, so these checks tell the two apart;
    // the collider and the nested marker then show that fields and children came along.
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.name(), "Tile(Clone)");
    auto* box = copy.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    ASSERT_NE(copy.transform().Find("Edge/Marker"), nullptr);
}

TEST_F(AssetStoreTest, AMissingArchiveOrABadArchivePathFailsNamingIt) {
    auto missing = store().LoadArchive("prefabs/nothere");
    Finish(missing);
    EXPECT_FALSE(missing->succeeded());
    EXPECT_EQ(missing->archive(), nullptr);
    EXPECT_THAT(missing->error(), HasSubstr("archive 'prefabs/nothere' not found"));
    // The error carries both the name the caller gave and the full folder that was looked for, so
    // a wrong root can be told from a wrong name.
    EXPECT_THAT(missing->error(), HasSubstr((kStreamingAssets / "AssetBundle/Android/prefabs/nothere").string()));

    // A path that climbs out of the root, an absolute path and an empty one. Joining an absolute
    // path with the filesystem's / operator would drop the root altogether, so such a name cannot
    // simply be appended.
    for (const char* bad : {"../../../etc", "/etc", ""}) {
        auto request = store().LoadArchive(bad);
        EXPECT_FALSE(request->isDone()) << "even a refused path completes in a frame";
        // One frame with no wait before it has to be enough, so the refusal must not depend on how
        // fast the worker is.
        Frames(1);
        ASSERT_TRUE(request->isDone()) << bad;
        EXPECT_FALSE(request->succeeded()) << bad;
        EXPECT_EQ(request->archive(), nullptr);
    }
}

TEST_F(AssetStoreTest, AMalformedTemplateIsAnErrorNamingTheFileAndTheOthersStillLoad) {
    const std::size_t objectsBefore = engine_.objects().size();
    auto templates = LoadAll<GameObject>("prefabs/broken");
    ASSERT_NE(templates, nullptr);
    // A request can fail and still have results: succeeded() is false because of Broken, yet Fine
    // is in the list.
    EXPECT_FALSE(templates->succeeded());
    EXPECT_THAT(templates->error(), HasSubstr("Broken.prefab.json, at /children/0/components/0/size: must be a list of 3 numbers"));
    EXPECT_THAT(Names(*templates), ElementsAre("Fine"));
    // Another frame runs before the count, so that objects destroyed during the load have left the
    // engine's list.
    Frames(1);
    EXPECT_EQ(engine_.objects().size(), objectsBefore + 1) << "only Fine is left; the half-made Broken is gone";
}

TEST_F(AssetStoreTest, TextsClipsSpritesAndAudioLoadWithTheirContents) {
    auto texts = LoadAll<engine::TextAsset>("jsonfiles/configs");
    ASSERT_TRUE(texts->succeeded()) << texts->error();
    EXPECT_THAT(Names(*texts), ElementsAre("Blob", "GameSettingJson", "Notes", "SongListJson"));
    EXPECT_EQ(texts->Find("SongListJson")->text(), "{\"songs\": [{\"id\": 1, \"name\": \"Ode\"}]}\n")
        << "a JSON text loses its byte-order mark";
    EXPECT_EQ(texts->Find("SongListJson")->name(), "SongListJson");
    EXPECT_EQ(texts->Find("Notes")->text(), "first line\nsecond line\n");
    // The explicit length of 6 is needed because the content has a zero byte; built from the bare
    // literal, the string would end after the first three bytes. Those three are the same
    // byte-order mark that a JSON text loses, kept here.
    EXPECT_EQ(texts->Find("Blob")->text(), std::string("\xef\xbb\xbf\x00\x01\xff", 6)) << "bytes stay as they are";

    auto clips = LoadAll<engine::AnimationClip>("animations/jumpanim");
    ASSERT_TRUE(clips->succeeded()) << clips->error();
    EXPECT_THAT(Names(*clips), ElementsAre("Jump", "Land"));
    EXPECT_FLOAT_EQ(clips->Find("Jump")->length(), 0.8f);
    EXPECT_EQ(clips->Find("Jump")->name(), "Jump");
    // A result is found under "Land" while the clip calls itself "LandSoft": the name in the
    // results and the asset's own name are separate things.
    EXPECT_EQ(clips->Find("Land")->name(), "LandSoft");

    auto sprites = LoadAll<engine::Sprite>("sprites/characteravatar");
    ASSERT_TRUE(sprites->succeeded()) << sprites->error();
    const auto hero = sprites->Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->width(), 2);
    EXPECT_EQ(hero->height(), 2);
    // The four pixels all differ, so swapped axes or a flipped row order would fail here.
    EXPECT_EQ(hero->PixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(hero->PixelAt(1, 0), 0x00FF0080u);
    EXPECT_EQ(hero->PixelAt(0, 1), 0x0000FFFFu);
    EXPECT_EQ(hero->PixelAt(1, 1), 0xFFFFFF00u);

    auto sounds = LoadAll<engine::AudioClip>("sounds/ui");
    ASSERT_TRUE(sounds->succeeded()) << sounds->error();
    const auto click = sounds->Find("Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->channels(), 1);
    // Loaded at the output rate: the 8 kHz file is resampled once, its length kept.
    EXPECT_EQ(click->frequency(), engine::kOutputFrequency);
    // 400 samples at 8000 Hz last 0.05 seconds. At an output rate of 48000, for example, that
    // makes 400 * 48000 / 8000 = 2400 samples. Multiplying first keeps the whole-number division
    // from losing precision.
    EXPECT_EQ(click->samples(), 400 * engine::kOutputFrequency / 8000);
}

// Finding nothing of a kind is a success with an empty list, not an error. It takes a single frame
// with no wait, but it is still not done at once, so callers meet the same order of events as with
// a real load.
TEST_F(AssetStoreTest, AnArchiveWithoutAssetsOfAKindGivesAnEmptyResultInTheNextFrame) {
    auto archive = Archive("prefabs/mapelements/platform");
    auto sprites = store().LoadAllAssets<engine::Sprite>(*archive);
    EXPECT_FALSE(sprites->isDone());
    Frames(1);
    EXPECT_TRUE(sprites->succeeded());
    EXPECT_THAT(sprites->results(), IsEmpty());
}

TEST_F(AssetStoreTest, TwoArchivesWithAnAssetOfOneNameGiveBothAndTheCallerPicks) {
    std::map<std::string, engine::Ref<GameObject>> database;  // later archives win, as the game's databases do
    std::vector<std::string> tileNames;
    for (const char* path : {"prefabs/mapelements/platform", "prefabs/mapelements/decorator"}) {
        auto templates = LoadAll<GameObject>(path);
        ASSERT_TRUE(templates->succeeded()) << templates->error();
        for (const auto& loaded : templates->results()) {
            // Assigning through operator[] replaces an earlier entry. The platform archive comes
            // first and the decorator second, so "Tile" ends up as the decorator's object, while
            // "Bumper", which only the platform has, stays.
            database[loaded.name] = loaded.asset;
            // Both results are named "Tile"; the object's own name is what shows which archive it
            // came from.
            if (loaded.name == "Tile") tileNames.push_back(loaded.asset->name());
        }
    }
    EXPECT_THAT(tileNames, ElementsAre("Tile", "DecoratorTile"));
    EXPECT_EQ(database.at("Tile")->name(), "DecoratorTile");
    EXPECT_EQ(database.at("Bumper")->name(), "Bumper");
}

TEST_F(AssetStoreTest, DroppingARequestDropsItsResults) {
    auto archive = Archive("prefabs/mapelements/platform");
    const std::size_t objectsBefore = engine_.objects().size();
    auto templates = store().LoadAllAssets<GameObject>(*archive);
    // A weak pointer does not keep the request alive, so it expires at the reset below unless
    // something else holds a reference.
    std::weak_ptr<engine::AssetsRequest<GameObject>> watch = templates;
    templates.reset();
    EXPECT_TRUE(watch.expired()) << "the worker holds no reference to the request";
    // Lets the worker finish first, so the next check sees a result that really was queued and the
    // frame after it really has to discard one.
    store().WaitForWorkers();
    EXPECT_GT(engine_.mainThread().pending(), 0u);
    Frames(1);
    EXPECT_EQ(engine_.objects().size(), objectsBefore) << "no templates were made for nobody";
}

// A streaming-assets folder of the test's own, for files that must be broken.
class AssetStoreOwnFilesTest : public AssetStoreTest {
protected:
    // Root() is static, so it can be called before the base exists. The folder need not be there
    // yet, as Write creates it.
    AssetStoreOwnFilesTest() : AssetStoreTest(Root()) {}
    // Removing a folder that was not created is no error. This body runs before the base
    // destructor, so the files go while the engine still exists.
    ~AssetStoreOwnFilesTest() override { std::filesystem::remove_all(Root()); }

    // The process id keeps test programs running side by side apart. Within one process the path
    // is the same for each test, so the removal in the destructor is what gives the next test an
    // empty folder.
    static std::filesystem::path Root() {
        return std::filesystem::path(::testing::TempDir()) / ("rr-assets-" + std::to_string(::getpid()));
    }
    // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
    // before a test resizes or loads it.
    void Write(const std::string& archive, const std::string& file, const std::string& bytes) {
        const auto folder = Root() / "AssetBundle/Android" / archive;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / file, std::ios::binary) << bytes;
    }
};

TEST_F(AssetStoreOwnFilesTest, FilesThatCannotBeDecodedAreNamedOneALineAndTheRestLoad) {
    Write("bad", "NoLength.anim.json", R"({"name": "x"})");
    Write("bad", "NotJson.anim.json", "{length: 1");
    Write("bad", "Good.anim.json", R"({"length": 2})");
    Write("bad", "Fake.png", "GIF89a not a png");
    // 16 bytes: the 8-byte PNG signature, a 4-byte chunk length and the letters IHDR. It gets past
    // the signature check that stops Fake.png and fails in decoding instead. The length is
    // explicit because of the zero bytes.
    Write("bad", "Cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    Write("bad", "Noise.wav", "RIFF....WAVEjunk");
    Write("bad", "Empty.ogg", "");

    auto clips = LoadAll<engine::AnimationClip>("bad");
    EXPECT_THAT(Names(*clips), ElementsAre("Good"));
    EXPECT_THAT(clips->error(), HasSubstr("NoLength.anim.json: an animation clip needs a \"length\""));
    EXPECT_THAT(clips->error(), HasSubstr("NotJson.anim.json: not valid JSON"));
    // Two failed clips give one line break, so the breaks separate the errors and do not end them.
    // It also shows that the broken images and sounds in the same folder are not reported when
    // clips are loaded.
    EXPECT_EQ(std::count(clips->error().begin(), clips->error().end(), '\n'), 1) << clips->error();

    auto sprites = LoadAll<engine::Sprite>("bad");
    EXPECT_THAT(sprites->results(), IsEmpty());
    EXPECT_THAT(sprites->error(), HasSubstr("Fake.png: sprite 'Fake': not a PNG file"));
    EXPECT_THAT(sprites->error(), HasSubstr("Cut.png: sprite 'Cut': cannot"));

    auto sounds = LoadAll<engine::AudioClip>("bad");
    EXPECT_THAT(sounds->results(), IsEmpty());
    EXPECT_THAT(sounds->error(), HasSubstr("Noise.wav: audio clip 'Noise'"));
    EXPECT_THAT(sounds->error(), HasSubstr("Empty.ogg: audio clip 'Empty': the file is empty"));
}

TEST_F(AssetStoreOwnFilesTest, FilesOverTheLimitOfTheirKindAreRefusedUnreadNamingThem) {
    struct Case {
        const char* file;
        std::uintmax_t bytes;  // sparse: nothing is written
        const char* limit;
    };
    // Each size is one byte over its limit. 16u << 20 is 16 * 1048576 = 16777216, so the first
    // file has 16777217 bytes.
    const Case cases[] = {
        {"Huge.prefab.json", (16u << 20) + 1, "16 MB"}, {"Huge.anim.json", (16u << 20) + 1, "16 MB"},
        {"Huge.txt", (16u << 20) + 1, "16 MB"},         {"Huge.png", (32u << 20) + 1, "32 MB"},
        {"Huge.ogg", (64u << 20) + 1, "64 MB"},
    };
    for (const Case& c : cases) {
        Write("huge", c.file, "{}");
        std::filesystem::resize_file(Root() / "AssetBundle/Android/huge" / c.file, c.bytes);
    }
    // A small file, well under the size limit, whose 100 nested lists go past the 64 levels
    // allowed.
    Write("huge", "Deep.prefab.json", std::string(100, '[') + std::string(100, ']'));
    // The archive is loaded once for each kind, since a load reports the files of its own kind.
    // The joined text then lets one loop check every case.
    const std::string errors = LoadAll<GameObject>("huge")->error() + "\n" + LoadAll<engine::AnimationClip>("huge")->error() +
                               "\n" + LoadAll<engine::TextAsset>("huge")->error() + "\n" +
                               LoadAll<engine::Sprite>("huge")->error() + "\n" + LoadAll<engine::AudioClip>("huge")->error();
    for (const Case& c : cases)
        EXPECT_THAT(errors, HasSubstr(std::string(c.file) + ": is larger than the limit of " + c.limit)) << errors;
    EXPECT_THAT(errors, HasSubstr("Deep.prefab.json: the JSON is nested more than 64 levels deep"));

    auto folder = store().ReadFile(Root());
    // This device gives zero bytes without end, so a size looked up beforehand is no help: the
    // limit has to stop the reading itself.
    auto endless = store().ReadFile("/dev/zero");
    Finish(folder);
    Finish(endless);
    EXPECT_EQ(folder->error(), Root().string() + ": is a folder, not a file");
    EXPECT_EQ(endless->error(), "/dev/zero: is larger than the limit of 64 MB");
}

TEST_F(AssetStoreTest, ManyLoadsAtOnceAllCompleteWithTheRightAssets) {
    // Run under the asan preset, this is the check that the worker and the main thread share nothing
    // but the queue.
    const std::vector<std::string> paths = {"prefabs/mapelements/platform", "prefabs/mapelements/decorator",
                                            "jsonfiles/configs", "animations/jumpanim", "sprites/characteravatar",
                                            "sounds/ui"};
    const std::size_t objectsBefore = engine_.objects().size();
    std::vector<std::shared_ptr<engine::ArchiveRequest>> archives;
    // Four rounds of six paths start 24 archive loads before a frame has run.
    for (int round = 0; round < 4; ++round)
        for (const std::string& path : paths) archives.push_back(store().LoadArchive(path));
    std::vector<std::shared_ptr<engine::AssetRequest>> loads;
    std::size_t templates = 0;
    // Each archive leads to five loads, one for each kind, so the loop is finished at 24 * 5 = 120
    // requests. The 2000 rounds bound it if an archive does not complete.
    for (int i = 0; i < 2000 && loads.size() < archives.size() * 5; ++i) {
        engine_.mainThread().WaitForPending(std::chrono::milliseconds(50));
        Frames(1);
        for (auto& archive : archives) {
            if (!archive || !archive->isDone()) continue;
            ASSERT_TRUE(archive->succeeded()) << archive->error();
            // Refers into the archive that the request owns, so it is valid until the reset at the
            // end of this loop body.
            const engine::AssetArchive& a = *archive->archive();
            templates += a.count(engine::AssetKind::ObjectTemplate);
            loads.push_back(store().LoadAllAssets<GameObject>(a));
            loads.push_back(store().LoadAllAssets<engine::TextAsset>(a));
            loads.push_back(store().LoadAllAssets<engine::AnimationClip>(a));
            loads.push_back(store().LoadAllAssets<engine::Sprite>(a));
            loads.push_back(store().LoadAllAssets<engine::AudioClip>(a));
            // A null entry marks the archive as dealt with, so later rounds skip it. Its five
            // loads may still be running when the test lets go of it here.
            archive.reset();
        }
    }
    ASSERT_EQ(loads.size(), archives.size() * 5);
    for (const auto& load : loads) {
        Finish(load);
        EXPECT_TRUE(load->succeeded()) << load->error();
    }
    // Each round: Tile (with Edge, Marker and Body) and Bumper, and the decorator's Tile.
    EXPECT_EQ(templates, 4u * 3u);
    // Four objects for Tile and its descendants, one for Bumper and one for the decorator's Tile
    // make 6 a round, 24 in all.
    EXPECT_EQ(engine_.objects().size(), objectsBefore + 4 * (4 + 1 + 1));
}

// Uses no fixture, because the engine has to be destroyed in the middle of the test while the
// requests live on.
TEST(AssetStoreLifetime, AnEngineDestroyedWhileLoadsRunWaitsForItsWorkersAndDropsTheirResults) {
    std::vector<std::shared_ptr<engine::AssetRequest>> requests;
    {
        engine::EngineConfig config;
        config.streamingAssetsPath = kStreamingAssets;
        engine::Engine engine(config);
        for (int i = 0; i < 8; ++i) requests.push_back(engine.assets().LoadArchive("jsonfiles/configs"));
    }
    // No frame ran before the engine went, so the requests stay unfinished, and asking them must
    // still work without their engine.
    for (const auto& request : requests) EXPECT_FALSE(request->isDone());
}

TEST(AssetStoreStandalone, AToolDrivesItsOwnQueueWithoutFrames) {
    // Declared before the store so that it is destroyed after it; the store is given this queue to
    // post results to.
    engine::MainThreadQueue queue;
    AssetStore store(kStreamingAssets, queue);
    // The loop below stands in for frames: wait, then drain on this thread. If nothing arrives
    // within 10 seconds the wait returns false, the loop ends and the assertion reports it.
    auto archive = store.LoadArchive("jsonfiles/configs");
    while (!archive->isDone() && queue.WaitForPending(std::chrono::seconds(10))) queue.Drain();
    ASSERT_TRUE(archive->succeeded()) << archive->error();
    auto texts = store.LoadAllAssets<engine::TextAsset>(*archive->archive());
    while (!texts->isDone() && queue.WaitForPending(std::chrono::seconds(10))) queue.Drain();
    ASSERT_TRUE(texts->succeeded()) << texts->error();
    EXPECT_THAT(Names(*texts), ElementsAre("Blob", "GameSettingJson", "Notes", "SongListJson"));
    EXPECT_EQ(texts->Find("GameSettingJson")->text(), "{\"gemForNewUser\": 50}\n");
}

}  // namespace

namespace {

TEST_F(AssetStoreTest, AFileIsReadWholeOrTheRequestFailsNamingIt) {
    const auto path = kStreamingAssets / "AssetBundle/Android/jsonfiles/configs/GameSettingJson.json";
    // ReadFile is given the full path of a file, not an archive name. Both reads are started
    // before either is finished.
    auto read = store().ReadFile(path);
    auto missing = store().ReadFile(kStreamingAssets / "nothing-here.bin");
    EXPECT_FALSE(read->isDone());
    Finish(read);
    Finish(missing);
    ASSERT_TRUE(read->succeeded()) << read->error();
    const std::string text(read->bytes().begin(), read->bytes().end());
    EXPECT_EQ(text, "{\"gemForNewUser\": 50}\n");
    EXPECT_FALSE(missing->succeeded());
    // A failed read leaves the bytes empty, so no partial content can be mistaken for the file.
    EXPECT_TRUE(missing->bytes().empty());
    EXPECT_NE(missing->error().find("nothing-here.bin"), std::string::npos) << missing->error();
}

}  // namespace

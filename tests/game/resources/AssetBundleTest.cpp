// Our asset-bundle file: what is written reads back; every cut of a good file and each kind of
// malformed one is refused with what is wrong; the shipped bundle loads at start and its picture
// is found by name; a missing bundle raises the failure.

#include "engine/core/GameObject.h"
#include "game/resources/AssetBundle.h"
#include "game/resources/AssetBundleSystem.h"
#include "tests/game/resources/ResourceFixture.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

using ::testing::HasSubstr;

// Builds, damages and reads back bundles in memory, then loads bundle files through the component
// in a running engine. TwoEntries supplies the small good file for the first two tests; its
// entries are given in reverse name order, so that the sorting shows. The system tests go through
// Load, which creates the component with its path and listener, and then run frames until the
// listener has recorded a result.
std::string TwoEntries() {
    return AssetBundle::Write({{"promo/b", BundleEntryKind::Json, "{\"a\": 1}"},
                               {"a", BundleEntryKind::Texture, std::string("\x89PNG", 4)}});
}

TEST(AssetBundleTest, WrittenEntriesReadBackInNameOrder) {
    AssetBundle bundle = AssetBundle::Read(TwoEntries(), "test");
    EXPECT_EQ(bundle.Names(), (std::vector<std::string>{"a", "promo/b"}));
    EXPECT_EQ(bundle.LoadText("promo/b"), "{\"a\": 1}");
    EXPECT_EQ(bundle.LoadText("a"), std::nullopt);  // a texture, not a text
    engine::LogCapture log;
    EXPECT_EQ(bundle.LoadTexture("a"), nullptr);  // four bytes are no picture
    EXPECT_EQ(log.count("the texture \"a\" cannot be read"), 1);
    EXPECT_THROW(AssetBundle::Write({{"../x", BundleEntryKind::Json, "{}"}}), AssetBundleError);
    EXPECT_THROW(AssetBundle::Write({{"x", BundleEntryKind::Json, "{}"}, {"x", BundleEntryKind::Json, "{}"}}),
                 AssetBundleError);
}

TEST(AssetBundleTest, CutAndMalformedFilesAreRefused) {
    const std::string good = TwoEntries();
    // The full length is left out, since that file is good; length 0 covers the empty file.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(AssetBundle::Read(good.substr(0, length), "cut"), AssetBundleError) << length;
    // Each call changes one byte of a fresh copy, so damage does not add up from case to case.
    auto changed = [&](std::size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    struct Case {
        std::string bytes;
        const char* error;
    };
    // Offsets count from the start of the written file, where "a" comes before "promo/b": byte 8
    // holds the version, byte 18 the one-letter name and byte 19 its kind. "PKZIP" replaces
    // exactly five bytes, so the length stays right. In the last case the 8 bytes of text lose
    // two, which leaves 6.
    const Case cases[] = {
        {"PKZIP" + good.substr(5), "does not start with RRBUNDLE"},
        {changed(8, 2), "version 2"},
        {changed(18, '/'), "bad name"},  // the first name, "a", becomes "/"
        {changed(19, 9), "unknown kind 9"},
        {good + "x", "1 bytes after the last entry"},
        {good.substr(0, good.size() - 2), "truncated: \"promo/b\" needs 8 bytes, 6 left"},
    };
    for (const Case& c : cases) {
        try {
            AssetBundle::Read(c.bytes, "bad.bundle");
            ADD_FAILURE() << c.error;
        } catch (const AssetBundleError& e) {
            EXPECT_THAT(e.what(), HasSubstr("bad.bundle: not a good asset bundle: "));
            EXPECT_THAT(e.what(), HasSubstr(c.error));
        }
    }
}

class AssetBundleSystemTest : public ResourceFixture {
protected:
    // The listener holds raised by reference, so the vector must outlive the loading. Path and
    // listener are both set before the caller runs a frame, so the load at start finds them.
    AssetBundleSystem& Load(const std::string& path, std::vector<bool>& raised) {
        auto& object = engine::GameObject::Create("Bundles");
        auto& system = object.AddComponent<AssetBundleSystem>();
        system._defaultAssetBundlePath = path;
        system.OnAssetBundleLoaded.AddListener([&raised](bool ok) { raised.push_back(ok); });
        return system;
    }
};

TEST_F(AssetBundleSystemTest, TheShippedBundleLoadsAtStartAndItsPictureIsFoundByName) {
    std::vector<bool> raised;
    AssetBundleSystem& system =
        Load(std::string(RR_SOURCE_ASSETS_DIR) + "/" + AssetBundleSystem::kBundlePath, raised);
    EXPECT_TRUE(RunUntil([&] { return !raised.empty(); }));
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_EQ(log_.count("Loading Asset bundles ..."), 1);
    EXPECT_EQ(log_.count("Asset bundles loaded"), 1);
    const auto gem = system.LoadTexture("Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->width(), 128);
    // Pointers are compared: a second lookup must return the same texture, not an equal copy.
    EXPECT_EQ(system.LoadTexture("Gem"), gem);
    EXPECT_TRUE(system.LoadText("contents").has_value());
}

TEST_F(AssetBundleSystemTest, AMissingOrBadBundleRaisesTheFailure) {
    // The right first eight bytes and a version byte with nothing behind them, so reading fails as
    // for a cut file. The temporary stream closes at the end of the statement, which completes the
    // file before it is loaded.
    std::ofstream(data_.path() / "bad", std::ios::binary) << "RRBUNDLE\x01";
    for (const auto& path : {data_.path() / "none", data_.path() / "bad"}) {
        log_.clear();
        std::vector<bool> raised;
        AssetBundleSystem& system = Load(path.string(), raised);
        EXPECT_TRUE(RunUntil([&] { return !raised.empty(); }));
        EXPECT_EQ(raised, std::vector<bool>{false}) << path;
        EXPECT_EQ(log_.count("Failed to load Asset Bundle"), 1) << path;
        EXPECT_EQ(system.bundle(), nullptr);
        EXPECT_EQ(system.LoadTexture("Gem"), nullptr);
    }
}

}  // namespace
}  // namespace rr::test

// Archives: which files are assets of which kind, under which name, and which archive paths are
// refused.

#include "engine/assets/AssetArchive.h"

#include "engine/core/AssetError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::AssetArchive;
using engine::AssetKind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The tests below read real folders under this path and compare complete listings, so adding or
// renaming a file in one of those folders means updating the expected names.
const std::filesystem::path kArchives = std::filesystem::path(RR_TEST_DATA_DIR) / "assets" / "AssetBundle" / "Android";

// An empty kind marks a file that is no asset; its name is then not compared.
struct KindCase {
    const char* file;
    std::optional<AssetKind> kind;
    const char* name;
};

TEST(AssetArchiveTest, TheEndOfAFileNameGivesItsKindAndTheRestItsName) {
    // The longer ending has to win: Tile.prefab.json also ends in .json, yet is a template named
    // Tile. Case is ignored in the ending, and only the ending is cut, so map.v2.json keeps its
    // inner dot. A file with nothing before its ending is no asset: .prefab.json does not fall
    // back to a text named .prefab.
    const KindCase cases[] = {
        {"Tile.prefab.json", AssetKind::ObjectTemplate, "Tile"},
        {"Tile.PREFAB.JSON", AssetKind::ObjectTemplate, "Tile"},
        {"Jump.anim.json", AssetKind::AnimationClip, "Jump"},
        {"Hero.png", AssetKind::Sprite, "Hero"},
        {"Hero.PNG", AssetKind::Sprite, "Hero"},
        {"song01.ogg", AssetKind::AudioClip, "song01"},
        {"Click.wav", AssetKind::AudioClip, "Click"},
        {"SongListJson.json", AssetKind::Text, "SongListJson"},
        {"song01.txt", AssetKind::Text, "song01"},
        {"content.bytes", AssetKind::Text, "content"},
        {"prefab.json", AssetKind::Text, "prefab"},  // no ".prefab.json" ending: a text
        {"map.v2.json", AssetKind::Text, "map.v2"},
        {"README.md", std::nullopt, ""},
        {"noending", std::nullopt, ""},
        {".gitkeep", std::nullopt, ""},
        {".hidden.json", std::nullopt, ""},
        {".prefab.json", std::nullopt, ""},
    };
    for (const KindCase& c : cases) {
        const auto entry = engine::ClassifyAssetFile(c.file);
        // Presence is compared first, so past the next line both optionals hold a value and can be
        // dereferenced.
        ASSERT_EQ(entry.has_value(), c.kind.has_value()) << c.file;
        if (!entry) continue;
        EXPECT_EQ(entry->kind, *c.kind) << c.file;
        EXPECT_EQ(entry->name, c.name) << c.file;
        // The file name is kept as given, ending and case included, unlike the name.
        EXPECT_EQ(entry->fileName, c.file);
    }
}

TEST(AssetArchiveTest, ReadingAFolderListsItsAssetsByNameAndLeavesSubFoldersAndOtherFilesOut) {
    const AssetArchive platform = AssetArchive::Read("prefabs/mapelements/platform", kArchives / "prefabs/mapelements/platform");
    EXPECT_EQ(platform.path(), "prefabs/mapelements/platform");
    // Fatal, because the lines below index the entries.
    ASSERT_EQ(platform.entries().size(), 2u);
    EXPECT_EQ(platform.entries()[0].name, "Bumper");
    EXPECT_EQ(platform.entries()[1].name, "Tile");
    EXPECT_THAT(platform.names(AssetKind::ObjectTemplate), ElementsAre("Bumper", "Tile"));
    EXPECT_THAT(platform.names(AssetKind::Text), IsEmpty());
    // Files that are no assets are not dropped silently: they are listed here, in order of name.
    EXPECT_THAT(platform.ignoredFiles(), ElementsAre(".gitkeep", "README.md"));

    // The parent folder holds only other archives.
    const AssetArchive parent = AssetArchive::Read("prefabs/mapelements", kArchives / "prefabs/mapelements");
    // The platform folder below this one has two assets, so an empty list shows that reading does
    // not go down into sub-folders.
    EXPECT_THAT(parent.entries(), IsEmpty());

    const AssetArchive configs = AssetArchive::Read("jsonfiles/configs", kArchives / "jsonfiles/configs");
    EXPECT_THAT(configs.names(AssetKind::Text), ElementsAre("Blob", "GameSettingJson", "Notes", "SongListJson"));
}

TEST(AssetArchiveTest, AssetsOfOneNameAndKindComeInFileNameOrder) {
    // The entries are handed in out of order, so the order checked below is the archive's own
    // work.
    const AssetArchive archive("sounds", "/nowhere",
                               {{"Hit", AssetKind::AudioClip, "Hit.wav"},
                                {"Hit", AssetKind::AudioClip, "Hit.ogg"},
                                {"Boom", AssetKind::AudioClip, "Boom.wav"},
                                {"Hit", AssetKind::Sprite, "Hit.png"}},
                               {});
    // Entries go by name first, then by file name. Hit.png, a sprite, comes between the two Hit
    // sounds, so the kind plays no part in the order.
    ASSERT_EQ(archive.entries().size(), 4u);
    EXPECT_EQ(archive.entries()[0].fileName, "Boom.wav");
    EXPECT_EQ(archive.entries()[1].fileName, "Hit.ogg");
    EXPECT_EQ(archive.entries()[2].fileName, "Hit.png");
    EXPECT_EQ(archive.entries()[3].fileName, "Hit.wav");
    // Counts entries and not distinct names: Boom.wav, Hit.ogg and Hit.wav make 3.
    EXPECT_EQ(archive.count(AssetKind::AudioClip), 3u);
}

TEST(AssetArchiveTest, AMissingFolderOrAFileInItsPlaceIsAnErrorNamingTheArchiveAndTheFolder) {
    // Caught by hand because the message is checked too, which EXPECT_THROW cannot do.
    try {
        AssetArchive::Read("prefabs/nothere", kArchives / "prefabs/nothere");
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("archive 'prefabs/nothere' not found"));
        EXPECT_THAT(e.what(), HasSubstr((kArchives / "prefabs/nothere").string()));
    }
    // This path exists but is a file, as the Notes entry read from the same folder above shows.
    EXPECT_THROW(AssetArchive::Read("x", kArchives / "jsonfiles/configs/Notes.txt"), engine::AssetError);
}

TEST(AssetArchiveTest, ArchivePathsThatCouldLeaveTheArchivesFolderAreRefused) {
    // CheckArchivePath returns the reason for a refusal as text; an empty text means the path is
    // accepted.
    for (const char* good : {"prefabs/mapelements/platform", "jsonfiles/configs", "a"})
        EXPECT_THAT(engine::CheckArchivePath(good), IsEmpty()) << good;
    // Refused are the empty path, an absolute one, any "." or ".." part, and the empty part left
    // by a double or trailing slash. prefabs/.. is refused although it would only lead back to the
    // archives folder itself.
    for (const char* bad : {"", "/etc", "../outside", "prefabs/../../x", "prefabs//players", "./prefabs", "prefabs/",
                            "prefabs/.."})
        EXPECT_THAT(engine::CheckArchivePath(bad), Not(IsEmpty())) << bad;
}

}  // namespace

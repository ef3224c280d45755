#pragma once
// A streaming-assets folder whose first song (Greensleeves) is the long level the build makes
// (cmake/LongSong.cmake: its form played ten times over, about 22 minutes): the built assets are
// linked file by file into a temporary folder, and the song's content file, level and audio are
// the long ones. Everything else (the catalogue, the map setting, the screens) is the shipped data.

#include "tests/support/TempFolder.h"

#include <filesystem>

namespace rr::test {

class LongLevelAssets {
public:
    /// The catalogue ID the long level plays under.
    static constexpr int kSongID = 1;
    static constexpr double kSeconds = 1350.0;  ///< its music's length, about

    LongLevelAssets() : folder_("long-level") {
        namespace fs = std::filesystem;
        const fs::path built = RR_BUILT_ASSETS_DIR;
        fs::create_directories(root());
        for (const auto& entry : fs::recursive_directory_iterator(built)) {
            const fs::path to = root() / fs::relative(entry.path(), built);
            if (entry.is_directory()) fs::create_directories(to);
            else fs::create_symlink(entry.path(), to);
        }
        const fs::path songs = root() / "AssetBundle" / "Android" / "songs" / "songsettings";
        const fs::path longSong = RR_LONG_SONG_DIR;
        Link(longSong / "LongGreensleeves.bin", root() / "content" / "Greensleeves.bin");
        Link(longSong / "LongGreensleevesLevel.txt", songs / "GreensleevesLevel.txt");
        Link(longSong / "LongGreensleevesMusic.ogg", songs / "GreensleevesMusic.ogg");
    }

    std::filesystem::path root() const { return folder_.path() / "assets"; }

private:
    static void Link(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::remove(to);
        std::filesystem::create_symlink(from, to);
    }

    TempFolder folder_;
};

}  // namespace rr::test

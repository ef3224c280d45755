// rr-tool art sprites: the committed sprites are exactly what the tool draws from the committed
// data, their shapes hold together, and bad character data is refused with nothing written.

#include "engine/assets/Sprite.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"
#include "tools/Tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the tool's sprite drawing into temporary folders and checks the PNG files, the printed
// summary and the error text. One fixture draws the whole set once from the committed data and
// shares that folder among its tests, which decode the files and probe single pixels. A pixel is
// packed with red in the top byte and alpha in the lowest, and the helpers and shifts below rely
// on that order. The second fixture writes its own small catalogue and runner template, so that a
// test can spoil one part of the data and see how the tool answers.
std::string ReadWholeFile(const fs::path& file) { return rr::tool::ReadWholeFile(file, input_limit::kChartJson); }

// Must stay above kCommitted, which is built from it: constants in one file are initialised in the
// order they are written.
const fs::path kSourceAssets = RR_SOURCE_ASSETS_DIR;
const fs::path kCommitted = kSourceAssets / "AssetBundle" / "Android" / "sprites";
// The interface sprites by file stem. The folders are compared with this list as a set, so a
// sprite added to or dropped from the tool needs the same change here; the order does not matter
// to the checks.
const std::vector<std::string> kUiNames = {"Star",  "StarEmpty", "Light", "Glow",   "Circle", "Panel",
                                           "Gem",   "Home",      "Pause", "Replay", "Close",  "Video",
                                           "Shop",  "Character", "Settings", "Lock", "Play",  "shockwave",
                                           "WheelSegments", "WheelPointer"};

// The file's stem becomes the sprite's name. The string's chars are viewed as unsigned bytes
// because that is what DecodePng takes.
std::shared_ptr<const engine::Sprite> Load(const fs::path& file) {
    const std::string bytes = ReadWholeFile(file);
    return engine::Sprite::DecodePng(file.stem().string(),
                                     {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Alpha is the lowest byte of the packed pixel: 0x3366CCFF gives 0xFF, which is 255 and fully
// opaque.
int Alpha(const engine::Sprite& s, int x, int y) {
    return static_cast<int>(s.PixelAt(x, y) & 0xFF);
}

// Collects into a set because a directory listing comes in no fixed order. Other extensions are
// skipped, and a missing folder throws, which fails the test.
std::set<std::string> PngNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") names.insert(entry.path().stem().string());
    return names;
}

// The MeshRenderer colour of the object `part` in a runner's template, as 8-bit values.
std::vector<int> PartColour(const nlohmann::json& object, const std::string& part) {
    // The search is depth first, with the object itself tried before its children. A part of the
    // right name that has no MeshRenderer does not end it; the search goes on below that part.
    if (object.value("name", "") == part)
        for (const auto& c : object.at("components"))
            if (c["type"] == "MeshRenderer") {
                std::vector<int> rgb;
                // Reads red, green and blue only, so a fourth value is ignored. Rounding goes to
                // the nearest step: 0.2 becomes 51 and 0.5 (127.5) becomes 128.
                for (int i = 0; i < 3; ++i)
                    rgb.push_back(static_cast<int>(std::lround(c["color"][i].get<double>() * 255.0)));
                return rgb;
            }
    // An object without children yields an empty array here, which ends the recursion.
    for (const auto& child : object.value("children", nlohmann::json::array()))
        if (auto found = PartColour(child, part); !found.empty()) return found;
    // Empty means not found, so a caller has to check the size before indexing.
    return {};
}

// Every sprite, drawn once for the suite from the committed data.
class ArtSprites : public ::testing::Test {
protected:
    // gtest calls this once, before the suite's first test, so the full drawing is paid for only
    // once. The result is kept in run_ and judged in SetUp.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<test::TempFolder>("art-sprites");
        run_ = std::make_unique<ToolRun>(
            RunWith({"art", "sprites", "--out", folder_->path().string(), "--assets-dir", kSourceAssets.string()}));
    }
    // The statics outlive the fixture objects, so they are released here and not at program exit.
    static void TearDownTestSuite() {
        run_.reset();
        folder_.reset();
    }
    // A fatal failure here skips the test body, so a failed drawing is reported with the tool's
    // own error text and not as a string of missing files.
    void SetUp() override { ASSERT_EQ(run_->status, 0) << run_->err; }

    static fs::path Drawn(const std::string& folder, const std::string& name) {
        return folder_->path() / folder / (name + ".png");
    }

    // Static because gtest makes a new fixture object for every test. The tests share this folder,
    // so none of them may change the sprites in it.
    static inline std::unique_ptr<test::TempFolder> folder_;
    static inline std::unique_ptr<ToolRun> run_;
};

// Compares the sets of names first, which catches a sprite present on one side only, and then the
// bytes of the files themselves.
TEST_F(ArtSprites, TheCommittedSpritesAreByteForByteWhatTheToolDraws) {
    const nlohmann::json characters =
        nlohmann::json::parse(ReadWholeFile(kSourceAssets / "AssetBundle/Android/jsonfiles/configs/CharListJson.json"));
    // A set, so the total expected in the summary below counts distinct avatar names.
    std::set<std::string> avatars;
    for (const auto& c : characters) avatars.insert(c["avatarName"].get<std::string>());
    const std::set<std::string> ui(kUiNames.begin(), kUiNames.end());

    for (const auto& [folder, expected] :
         {std::pair{std::string("ui"), ui}, std::pair{std::string("characteravatar"), avatars}}) {
        EXPECT_EQ(PngNames(folder_->path() / folder), expected) << folder;
        EXPECT_EQ(PngNames(kCommitted / folder), expected)
            << folder << ": committed sprites the tool does not draw, or missing";
        for (const std::string& name : expected) {
            const fs::path committed = kCommitted / folder / (name + ".png");
            // A missing committed file was already reported by the comparison of names, so it is
            // passed over here.
            if (!fs::exists(committed)) continue;
            // EXPECT_TRUE on == instead of EXPECT_EQ, so that a mismatch prints the redraw command
            // and not the contents of two binary files.
            EXPECT_TRUE(ReadWholeFile(committed) == ReadWholeFile(Drawn(folder, name)))
                << committed << " differs from what the tool draws; redraw with: rr-tool art sprites --out "
                << kCommitted.string() << " --assets-dir " << kSourceAssets.string();
        }
    }
    // With 2 avatars, for example, the 20 interface names make this "22 sprites in".
    EXPECT_THAT(run_->out, HasSubstr(std::to_string(ui.size() + avatars.size()) + " sprites in"));

    // Drawing again gives the same bytes, and leaves the files alone.
    const ToolRun again = RunWith({"art", "sprites", "--out", folder_->path().string(), "--assets-dir",
                                   kSourceAssets.string(), "--only", "AvatarPip"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr("characteravatar/AvatarPip.png 256 x 256"));
    // The suite's drawing has already put this avatar in the folder, so "0 written, 1 unchanged"
    // is the expected count for a second run that yields the same bytes.
    EXPECT_THAT(again.out, HasSubstr("1 sprite in " + folder_->path().string() + ": 0 written, 1 unchanged"));
}

// Probes chosen pixels instead of comparing with reference images. The coordinates belong to the
// present sizes, so resizing a sprite means choosing new points.
TEST_F(ArtSprites, TheShapesHoldTogether) {
    const auto star = Load(Drawn("ui", "Star"));
    ASSERT_EQ(star->width(), 128);
    EXPECT_EQ(Alpha(*star, 64, 64), 255) << "the star's centre is opaque";
    for (const auto& [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) EXPECT_EQ(Alpha(*star, x, y), 0);
    int darkest = 255;  // the bevel: opaque pixels near the edge are darker than the white middle
    // Partly transparent pixels are left out, so the darkest value comes from the bevel and not
    // from the blended rim. Red alone is enough to measure brightness in a grey sprite.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (Alpha(*star, x, y) == 255) darkest = std::min(darkest, static_cast<int>(star->PixelAt(x, y) >> 24));
    // Shifting the alpha out leaves red, green and blue, so white reads as 0xFFFFFF.
    EXPECT_EQ(star->PixelAt(64, 64) >> 8, 0xFFFFFFu);
    EXPECT_LT(darkest, 215);

    const auto outline = Load(Drawn("ui", "StarEmpty"));
    EXPECT_EQ(Alpha(*outline, 64, 64), 0) << "the empty star is hollow";
    bool band = false;
    // Scans from the top edge down to row 63, just above the hollow centre. One fully opaque pixel
    // is enough, so the outline's exact height and thickness are left free.
    for (int y = 0; y < 64; ++y) band = band || Alpha(*outline, 64, y) == 255;
    EXPECT_TRUE(band) << "its outline crosses the column above the centre";

    const auto light = Load(Drawn("ui", "Light"));
    ASSERT_EQ(light->width(), 256);
    // Reads alpha at a polar position around the centre. The sine is subtracted because rows count
    // downwards, so degrees run anticlockwise from the right. A radius of 127 reaches column 255,
    // the last one; 128 would fall outside the sprite.
    const auto lightAt = [&light](double r, double degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        return Alpha(*light, 128 + static_cast<int>(std::lround(r * std::cos(a))),
                     128 - static_cast<int>(std::lround(r * std::sin(a))));
    };
    // Along a ray (to the right of the centre) the light fades, to nothing before the edge.
    int previous = 256;
    // The start value of 256 is above any alpha, so the first reading passes and the real
    // comparisons begin at 30 px. They are strict, so the light may not reach 0 before the last
    // radius, 105 px.
    for (double r : {8.0, 30.0, 55.0, 80.0, 105.0}) {
        EXPECT_LT(lightAt(r, 0.0), previous) << "at " << r << " px";
        previous = lightAt(r, 0.0);
    }
    EXPECT_EQ(lightAt(127.0, 0.0), 0);
    EXPECT_EQ(Alpha(*light, 0, 0), 0);
    // At 70 px, 18 degrees is pixel (195, 106), off the ray that runs along 0 degrees. The ray
    // must be more than twice as strong there.
    EXPECT_GT(lightAt(70.0, 0.0), 2 * lightAt(70.0, 18.0)) << "rays, with fainter light between them";

    const auto circle = Load(Drawn("ui", "Circle"));
    EXPECT_EQ(Alpha(*circle, 64, 64), 255);
    EXPECT_EQ(Alpha(*circle, 0, 0), 0);
    int partly = 0;  // anti-aliased: partly covered pixels where the edge crosses the diagonal
    // Walks the diagonal from the opaque centre to the bottom right corner. The whole condition is
    // added as 0 or 1; a hard edge would jump from 255 to 0 and leave the count at 0.
    for (int i = 64; i < 128; ++i) partly += Alpha(*circle, i, i) > 0 && Alpha(*circle, i, i) < 255;
    EXPECT_GE(partly, 1);

    const auto glow = Load(Drawn("ui", "Glow"));
    EXPECT_GT(Alpha(*glow, 64, 64), 240);
    // 20 px from the centre against 40 px: the glow must weaken outwards.
    EXPECT_GT(Alpha(*glow, 84, 64), Alpha(*glow, 104, 64));
    EXPECT_EQ(Alpha(*glow, 127, 64), 0);

    const auto panel = Load(Drawn("ui", "Panel"));
    EXPECT_EQ(panel->width(), 512);
    EXPECT_EQ(panel->height(), 256);
    EXPECT_EQ(Alpha(*panel, 256, 128), 255);
    EXPECT_EQ(Alpha(*panel, 0, 0), 0);
    // Red stands for brightness here, read in the middle column at rows 40 and 210.
    EXPECT_GT(panel->PixelAt(256, 40) >> 24, panel->PixelAt(256, 210) >> 24) << "lighter at the top";
}

TEST_F(ArtSprites, TheIconsHaveTheirShapes) {
    // Points in pixels from the top left of the 128 x 128 icons, each opaque or clear.
    const struct {
        const char* icon;
        int x, y;
        bool opaque;
        const char* what;
    } points[] = {
        {"Close", 64, 64, true, "the X's crossing"},
        {"Close", 64, 30, false, "between its arms"},
        {"Video", 50, 64, false, "the play mark cut through the camera"},
        {"Video", 50, 42, true, "the camera's body above it"},
        {"Video", 110, 64, true, "the lens"},
        {"Shop", 64, 90, true, "the bag"},
        {"Shop", 64, 34, false, "inside the handle"},
        {"Shop", 64, 27, true, "the handle's top"},
        {"Character", 64, 40, true, "the head"},
        {"Character", 64, 100, true, "the shoulders"},
        {"Character", 64, 70, false, "the neck's gap"},
        {"Settings", 64, 64, false, "the gear's hole"},
        {"Settings", 64, 38, true, "the wheel"},
        {"Settings", 64, 16, true, "the top tooth"},
        {"Settings", 110, 45, false, "between two teeth"},
        {"Lock", 64, 74, false, "the keyhole"},
        {"Lock", 30, 100, true, "the body"},
        {"Lock", 64, 38, false, "inside the shackle"},
        {"Lock", 64, 20, true, "the shackle's top"},
        {"Play", 50, 64, true, "the triangle"},
        {"Play", 100, 24, false, "above its tip"},
        {"Play", 104, 64, true, "near its tip"},
    };
    for (const auto& p : points) {
        // Loaded afresh for each point, so the rows of the table do not depend on one another or
        // on their order.
        const auto icon = Load(Drawn("ui", p.icon));
        // The points only make sense at this size, so a wrong one stops the test before any pixel
        // is read.
        ASSERT_EQ(icon->width(), 128) << p.icon;
        ASSERT_EQ(icon->height(), 128) << p.icon;
        // Alpha must be exactly 255 or 0. A point on an anti-aliased edge would fail, so new
        // points belong well inside a shape or well outside it.
        EXPECT_EQ(Alpha(*icon, p.x, p.y), p.opaque ? 255 : 0) << p.icon << ": " << p.what;
    }
}

// The wheel screen turns the face so that segment k's label sits on it: segment 0 must be centred
// straight up and the others follow clockwise, 45 degrees apart.
TEST_F(ArtSprites, TheWheelsSegmentZeroIsCentredUpAndTheNextFollowsClockwise) {
    const auto wheel = Load(Drawn("ui", "WheelSegments"));
    ASSERT_EQ(wheel->width(), 512);
    // The red channel 150 px from the centre at `degrees` clockwise from up.
    const auto shade = [&wheel](float degrees) {
        // Clockwise from up, so the sine gives x and the cosine is taken off y: 0 degrees reads
        // (256, 106), 90 degrees reads (406, 256).
        const float a = degrees * 3.14159265f / 180.0f;
        const int x = static_cast<int>(std::lround(256.0f + 150.0f * std::sin(a)));
        const int y = static_cast<int>(std::lround(256.0f - 150.0f * std::cos(a)));
        return static_cast<int>(wheel->PixelAt(x, y) >> 24);
    };
    // A 45 degree segment centred on up reaches 22.5 degrees to each side, so both readings fall
    // within it. If the segment began at up instead, -18 would land in its neighbour and show the
    // other shade.
    EXPECT_EQ(shade(-18.0f), shade(18.0f)) << "segment 0 spans up on both sides";
    // The margin of 20 levels asks for a difference that can be seen, not just one that can be
    // measured.
    EXPECT_GT(shade(0.0f), shade(45.0f) + 20) << "segment 1, clockwise, is the other shade";
    EXPECT_GT(shade(0.0f), shade(-45.0f) + 20) << "and so is segment 7";
    // Equal shades two segments apart show that light and dark alternate around the wheel.
    EXPECT_EQ(shade(90.0f), shade(0.0f)) << "segment 2 is segment 0's shade";
    EXPECT_EQ(Alpha(*wheel, 2, 2), 0);

    const auto pointer = Load(Drawn("ui", "WheelPointer"));
    // Opaque in the middle column and clear 54 px to the left on the same row: the pointer is
    // narrow here, so it points down.
    EXPECT_EQ(Alpha(*pointer, 64, 140), 255) << "the tip, low in the middle";
    EXPECT_EQ(Alpha(*pointer, 10, 140), 0) << "beside the tip";
}

// Multiplying a grey by a tint keeps the tint's hue, while a pixel with a colour of its own would
// shift it.
TEST_F(ArtSprites, InterfaceSpritesAreGreySoThatTintingGivesTheirColour) {
    for (const std::string& name : kUiNames) {
        const auto sprite = Load(Drawn("ui", name));
        // Counted per sprite, so a coloured sprite gives one failure with its name and not one for
        // each pixel.
        int coloured = 0;
        for (int y = 0; y < sprite->height(); ++y)
            for (int x = 0; x < sprite->width(); ++x) {
                const std::uint32_t p = sprite->PixelAt(x, y);
                // Grey means that red equals both green and blue. Fully transparent pixels are
                // skipped because their colour is not seen.
                if ((p & 0xFF) > 0 && ((p >> 24) != ((p >> 16) & 0xFF) || (p >> 24) != ((p >> 8) & 0xFF))) ++coloured;
            }
        EXPECT_EQ(coloured, 0) << name;
    }
}

// Follows each catalogue entry to its runner's template and compares the body part's colour there
// with the centre of the drawn badge.
TEST_F(ArtSprites, AnAvatarShowsItsRunnersBodyColourInTheMiddle) {
    const fs::path players = kSourceAssets / "AssetBundle/Android/prefabs/players";
    const nlohmann::json characters =
        nlohmann::json::parse(ReadWholeFile(kSourceAssets / "AssetBundle/Android/jsonfiles/configs/CharListJson.json"));
    for (const auto& c : characters) {
        const std::string avatar = c["avatarName"];
        const auto runner =
            nlohmann::json::parse(ReadWholeFile(players / (c["prefabName"].get<std::string>() + ".prefab.json")));
        const std::vector<int> body = PartColour(runner, "SpineMesh");
        // PartColour returns an empty vector when the part or its renderer is absent; stopping
        // here keeps the indexing below in range.
        ASSERT_EQ(body.size(), 3u) << avatar;
        const auto sprite = Load(Drawn("characteravatar", avatar));
        ASSERT_EQ(sprite->width(), 256);
        const std::uint32_t centre = sprite->PixelAt(128, 128);
        EXPECT_EQ(centre & 0xFF, 0xFFu) << avatar;
        // The shifts are 24, 16 and 8, for red, green and blue. A tolerance of 1 leaves room for a
        // channel that was rounded the other way.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(static_cast<int>((centre >> (24 - 8 * i)) & 0xFF), body[static_cast<std::size_t>(i)], 1)
                << avatar;
        // Both bottom corners must be clear, which a square picture filling the sprite would not
        // manage.
        EXPECT_EQ(Alpha(*sprite, 0, 255), 0) << avatar << ": a round badge";
        EXPECT_EQ(Alpha(*sprite, 255, 255), 0) << avatar;
    }
}

// A streaming-assets folder of our own with one character, and a sprites folder with an old avatar.
class ArtSpritesData : public ::testing::Test {
protected:
    // The folders come first because ofstream does not create them. No "ui" folder is made, so
    // finding one later means that the tool wrote it.
    void SetUp() override {
        fs::create_directories(assets_ / "AssetBundle/Android/jsonfiles/configs");
        fs::create_directories(assets_ / "AssetBundle/Android/prefabs/players");
        fs::create_directories(out_ / "characteravatar");
        // Not a real PNG, just a marker: a test can tell whether the tool replaced this file or
        // left it alone.
        std::ofstream(out_ / "characteravatar/AvatarZed.png") << "old";
        Catalogue(R"([{"characterID": 13, "prefabName": "RunnerZed", "avatarName": "AvatarZed"}])");
        Runner("RunnerZed", "[0.2, 0.4, 0.8]");
    }
    // Opening the file truncates it, so a later call replaces the catalogue. The temporary stream
    // closes at the end of the statement, before the tool is run.
    void Catalogue(const std::string& text) {
        std::ofstream(assets_ / "AssetBundle/Android/jsonfiles/configs/CharListJson.json") << text;
    }
    // The colour is pasted in as JSON text, which lets a test pass values that are out of range.
    // Renaming bodyPart produces a runner without the expected body. The parts sit two levels
    // down, under "Rig", so finding them takes a search through the tree.
    void Runner(const std::string& name, const std::string& bodyColour, const std::string& bodyPart = "SpineMesh") {
        const auto part = [](const std::string& n, const std::string& colour) {
            return R"({"name": ")" + n + R"(", "components": [{"type": "MeshRenderer", "color": )" + colour + "}]}";
        };
        std::ofstream(assets_ / "AssetBundle/Android/prefabs/players" / (name + ".prefab.json"))
            << R"({"name": ")" << name << R"(", "children": [{"name": "Rig", "children": [)"
            << part(bodyPart, bodyColour) << ", " << part("HeadMesh", "[1, 0.9, 0.8]") << ", "
            << part("ArmLMesh", "[0.9, 0.9, 0.2, 1]") << "]}]}";
    }
    // Extra arguments go after the fixed ones. With none, the tool is asked for the whole set.
    ToolRun Draw(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"art", "sprites", "--out", out_.string(), "--assets-dir", assets_.string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunWith(args);
    }

    // Declared first because members are initialised in this order and both paths below are built
    // from it.
    test::TempFolder folder_{"art-data"};
    const fs::path assets_ = folder_.path() / "assets";
    const fs::path out_ = folder_.path() / "sprites";
};

// SetUp's colours also cover mixed input: the head's has a whole number among its values, and the
// arm's has four values instead of three.
TEST_F(ArtSpritesData, ACharacterOfItsOwnGetsABadgeInItsColours) {
    const ToolRun run = Draw({"--only", "AvatarZed"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("characteravatar/AvatarZed.png 256 x 256"));
    EXPECT_THAT(run.out, HasSubstr("(RunnerZed, round ears)")) << "an accent chosen by its characterID";
    // SetUp left the text "old" under this name, so decoding works only if the tool has replaced
    // the file.
    const auto sprite = Load(out_ / "characteravatar/AvatarZed.png");
    // The body's [0.2, 0.4, 0.8] times 255 is 51, 102 and 204, or 33, 66 and CC in hex, followed
    // by an opaque alpha of FF.
    EXPECT_EQ(sprite->PixelAt(128, 128), 0x3366CCFFu);
    EXPECT_FALSE(fs::exists(out_ / "ui")) << "--only draws that sprite alone";
}

TEST_F(ArtSpritesData, BadDataIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::string catalogue;
        std::string bodyColour;
        std::string bodyPart;
        const char* error;
    };
    // The sound catalogue, for the cases where the fault lies in the runner's template.
    const std::string zed = R"([{"characterID": 9, "prefabName": "RunnerZed", "avatarName": "AvatarZed"}])";
    const Case cases[] = {
        {"an avatar name that leaves its folder",
         R"([{"characterID": 9, "prefabName": "RunnerZed", "avatarName": "../AvatarZed"}])", "[0.2, 0.4, 0.8]",
         "SpineMesh", "character 0 needs a \"avatarName\" of letters, digits"},
        {"a template that is not there",
         R"([{"characterID": 9, "prefabName": "RunnerNone", "avatarName": "AvatarZed"}])", "[0.2, 0.4, 0.8]",
         "SpineMesh", "RunnerNone.prefab.json: cannot open the file"},
        {"an avatar named twice",
         R"([{"characterID": 9, "prefabName": "RunnerZed", "avatarName": "AvatarZed"},
             {"characterID": 10, "prefabName": "RunnerZed", "avatarName": "AvatarZed"}])",
         "[0.2, 0.4, 0.8]", "SpineMesh", "the avatar \"AvatarZed\" is named twice"},
        {"an ID that is not whole", R"([{"characterID": 1.5, "prefabName": "RunnerZed", "avatarName": "AvatarZed"}])",
         "[0.2, 0.4, 0.8]", "SpineMesh", "needs a 32-bit whole \"characterID\""},
        {"a runner without its body", zed, "[0.2, 0.4, 0.8]", "BodyMesh", "the runner has no \"SpineMesh\""},
        {"a colour out of range", zed, "[0.2, 1.4, 0.8]", "SpineMesh",
         "\"SpineMesh\" needs a MeshRenderer with a colour"},
        {"a catalogue that is not JSON", "[{", "[0.2, 0.4, 0.8]", "SpineMesh", "CharListJson.json: not valid JSON"},
    };
    // Both files are rewritten for every case, so no fault carries over into the next one.
    for (const Case& c : cases) {
        Catalogue(c.catalogue);
        Runner("RunnerZed", c.bodyColour, c.bodyPart);
        // Drawn without --only, so the interface sprites are asked for too. They do not depend on
        // the bad data, yet they must not be written either.
        const ToolRun run = Draw();
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_THAT(run.err, HasSubstr(c.error)) << c.what;
        // The earlier avatar must survive a refused run byte for byte.
        EXPECT_EQ(ReadWholeFile(out_ / "characteravatar/AvatarZed.png"), "old") << c.what;
        EXPECT_FALSE(fs::exists(out_ / "ui")) << c.what << ": nothing is written when any sprite cannot be drawn";
    }
}

TEST_F(ArtSpritesData, AnUnknownNameListsTheSprites) {
    const ToolRun run = Draw({"--only", "Nope"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("no sprite is named \"Nope\"; the sprites are Star, StarEmpty"));
    // The list goes beyond the fixed interface names: this one comes from the catalogue.
    EXPECT_THAT(run.err, HasSubstr("AvatarZed"));

    // An interface sprite needs no character data.
    fs::remove_all(assets_);
    // With the assets folder gone, this succeeds only if the catalogue is not needed for an
    // interface sprite.
    const ToolRun star = Draw({"--only", "Star"});
    ASSERT_EQ(star.status, 0) << star.err;
    // SetUp made no "ui" folder, so the tool has to create it.
    EXPECT_TRUE(fs::exists(out_ / "ui/Star.png"));
}

}  // namespace
}  // namespace rr::tool

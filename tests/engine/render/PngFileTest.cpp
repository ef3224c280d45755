// Frames saved as PNG and read back: pixels and row order kept, bad pictures and paths refused
// with the reason while an old file stays whole.

#include "engine/render/PngFile.h"

#include "engine/assets/Sprite.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

engine::FramePixels Picture() {
    // 3 x 2: a different colour and alpha in every pixel, rows from the top.
    engine::FramePixels p;
    p.width = 3;
    p.height = 2;
    // The second row mixes partial alphas with uneven colours, so swapped channels, flipped rows
    // or colour multiplied by alpha would each change a byte. Six pixels of four bytes make 24
    // bytes, the count the refusal test relies on.
    p.rgba = {255, 0,  0,  255, 0,   255, 0,   128, 0, 0, 255, 0,  //
              10,  20, 30, 40,  250, 240, 230, 220, 1, 2, 3,   255};
    return p;
}

// Binary mode keeps line-end bytes as they are on every platform. A file that cannot be opened
// reads as an empty string.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The directory order is unspecified, so a comparison with the result holds only for a folder of
// at most one entry.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

TEST(PngFile, RoundTripsEveryPixelInRowOrder) {
    rr::test::TempFolder folder("png");
    const auto path = folder.path() / "frame.png";
    const engine::FramePixels picture = Picture();
    ASSERT_EQ(engine::WritePng(path, picture), "");
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"frame.png"}) << "no temporary file is left";

    engine::FramePixels back;
    ASSERT_EQ(engine::ReadPng(path, back), "");
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, picture.rgba);
    // The sprite decoder agrees that the first row is the top one.
    const std::string bytes = Contents(path);
    // The span only borrows the bytes, so the string must live through the decoding.
    const auto sprite = engine::Sprite::DecodePng(
        "frame", std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(sprite->PixelAt(0, 0), 0xFF0000FFu);
    // PixelAt packs red into the highest byte: the last pixel 1, 2, 3, 255 reads as 0x010203FF.
    EXPECT_EQ(sprite->PixelAt(2, 1), 0x010203FFu);
}

TEST(PngFile, ABadPictureOrPathIsRefusedAndTheOldFileKept) {
    rr::test::TempFolder folder("png");
    const auto path = folder.path() / "frame.png";
    ASSERT_EQ(engine::WritePng(path, Picture()), "");
    const std::string old = Contents(path);

    engine::FramePixels shortRows = Picture();
    // One byte less leaves 23 of the 24 that 3 x 2 pixels need.
    shortRows.rgba.pop_back();
    engine::FramePixels empty;
    for (const engine::FramePixels& bad : {shortRows, empty}) {
        const std::string error = engine::WritePng(path, bad);
        EXPECT_THAT(error, HasSubstr(path.string()));
        // Comparing the whole contents catches a writer that truncates the target before it has
        // checked the picture.
        EXPECT_EQ(Contents(path), old);
    }
    EXPECT_THAT(engine::WritePng(path, shortRows), HasSubstr("23 bytes, not 24"));
    EXPECT_THAT(engine::WritePng(folder.path() / "missing" / "frame.png", Picture()), HasSubstr("cannot create"));
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"frame.png"}) << "no temporary file is left";
}

TEST(PngFile, ReadingWhatIsNotAPngSaysSo) {
    rr::test::TempFolder folder("png");
    const auto text = folder.path() / "notes.png";
    std::ofstream(text) << "not a picture";
    // It starts filled, so the checks below prove that a failed read empties it.
    engine::FramePixels out = Picture();
    EXPECT_THAT(engine::ReadPng(text, out), HasSubstr("not a PNG file"));
    EXPECT_EQ(out.width, 0);
    EXPECT_TRUE(out.rgba.empty());
    EXPECT_THAT(engine::ReadPng(folder.path() / "none.png", out), HasSubstr("cannot be opened"));
}

}  // namespace

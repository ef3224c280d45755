// Sprites: PNG files decoded to RGBA pixels, and the files that are refused.

#include "engine/assets/Sprite.h"

#include "engine/core/AssetError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::Sprite;
using ::testing::HasSubstr;

// Reads the fixture byte for byte; binary mode stops line-ending translation on Windows from
// altering the data. The stream is not checked, so a missing file yields an empty vector.
std::vector<std::uint8_t> HeroPng() {
    std::ifstream in(std::filesystem::path(RR_TEST_DATA_DIR) / "assets/AssetBundle/Android/sprites/characteravatar/Hero.png",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG signature and a header chunk claiming the given size (no pixel data follows).
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores its integers big-endian, so the top byte goes first: 100000 becomes 00 01 86 A0.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    // The first five bytes complete the 13 that the chunk length declares (4 + 4 + 5); the last
    // four stand where the CRC goes and are not computed.
    for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, RGBA, methods, CRC
    return b;
}

TEST(SpriteTest, DecodesAPngToRgbaRowsFromTheTop) {
    const auto sprite = Sprite::DecodePng("Hero", HeroPng());
    EXPECT_EQ(sprite->name(), "Hero");
    ASSERT_EQ(sprite->width(), 2);
    ASSERT_EQ(sprite->height(), 2);
    // 2 x 2 pixels at 4 bytes each.
    ASSERT_EQ(sprite->pixels().size(), 16u);
    EXPECT_EQ(sprite->PixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(sprite->PixelAt(1, 1), 0xFFFFFF00u);
    // With a width of 2 the valid columns are 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(sprite->PixelAt(2, 0), std::out_of_range);
    EXPECT_THROW(sprite->PixelAt(0, -1), std::out_of_range);
}

TEST(SpriteTest, RefusesWhatIsNotAWholePngOfASaneSize) {
    auto truncated = HeroPng();
    // The closing IEND chunk takes 12 bytes, so dropping 20 also cuts into the chunk before it.
    // The file must hold at least 20 bytes, or the unsigned subtraction wraps.
    truncated.resize(truncated.size() - 20);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"empty", {}, "not a PNG file"},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a PNG file"},
        {"truncated", truncated, "cannot decode"},
        {"huge", PngHeader(100000, 1), "larger than 8192 a side"},
        {"zero", PngHeader(0, 4), "cannot read the PNG header"},
    };
    for (const auto& c : cases) {
        try {
            // Only a normal return reaches the failure below; an exception other than AssetError
            // escapes the catch and GoogleTest reports it.
            Sprite::DecodePng(c.name, c.bytes);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("sprite '") + c.name + "'")) << c.name;
            EXPECT_THAT(e.what(), HasSubstr(c.why)) << c.name;
        }
    }
    // Raw pixels must fill the stated size exactly: 2 x 2 x 4 is 16 bytes, one more than given
    // here.
    EXPECT_THROW(Sprite("odd", 2, 2, std::vector<std::uint8_t>(15)), engine::AssetError);
}

}  // namespace

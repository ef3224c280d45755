// The picture cache against the local back end: square and whole sprites with their rectangles
// and pixels, the disk copy and its file name, the bad downloads that end in the failure path with
// nothing cached, and the free routines.

#include "engine/render/PngFile.h"
#include "game/resources/DownloadFileUtil.h"
#include "game/resources/ResourceLoaderManager.h"
#include "tests/game/resources/ResourceFixture.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

using ::testing::HasSubstr;
using Manager = ResourceLoaderManager;

// Drives the process-wide picture cache from request to callback. A test puts files in the back
// end's folder, starts the server, asks the manager for a URL and runs frames until a callback or
// a counter shows the end. DownloadSprite gives the centred square, DownloadSpriteDefault the
// whole picture with an optional disk copy, and DownLoadTexture reports failure through a second
// callback. The stats then show what stayed in the request, texture and sprite caches, which are
// counted apart.
class ResourceLoaderManagerTest : public ResourceFixture {
protected:
    Manager& manager() { return Manager::Instance(); }
};

TEST_F(ResourceLoaderManagerTest, SquareSpritesShowTheCentredSquareOfTheTexture) {
    // x and y are the expected corner of the square. Truncating each half by itself matters: 6 x 3
    // gives 3 - 1 = 2, while halving the difference would give 1.
    struct Case {
        int width, height, x, y;
    };
    // x = w/2 - h/2 or y = h/2 - w/2, each half truncated; y counts from the bottom.
    const Case cases[] = {{7, 4, 1, 0}, {4, 7, 0, 1}, {5, 5, 0, 0}, {6, 3, 2, 0}, {5, 8, 0, 2}};
    StartBackend();
    for (const Case& c : cases) {
        // Each size has its own file name and so its own URL; a shared one would be answered from
        // the cache with the previous picture.
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        ServeFile(name, Png(c.width, c.height));
        Manager::SpriteRef sprite;
        manager().DownloadSprite(Url(name), [&](Manager::SpriteRef s) { sprite = s; });
        ASSERT_TRUE(RunUntil([&] { return sprite != nullptr; })) << name;
        const int side = std::min(c.width, c.height);
        EXPECT_EQ(std::tuple(sprite->x, sprite->y, sprite->width, sprite->height), std::tuple(c.x, c.y, side, side)) << name;
        EXPECT_EQ(std::pair(sprite->pivotX, sprite->pivotY), std::pair(0.5f, 0.5f));
        // The picture's top-left pixel is the texture's pixel (x, height - y - side) from the top.
        const int top = c.height - c.y - side;
        // For 4 x 7 the square has y = 1 and side 4, so top = 7 - 1 - 4 = 2: the sprite's pixel
        // (0, 0) is the texture's (0, 2), and its (3, 3) is the texture's (3, 5). Two opposite
        // corners fix both place and size.
        EXPECT_EQ(sprite->picture->PixelAt(0, 0), sprite->texture->PixelAt(c.x, top)) << name;
        EXPECT_EQ(sprite->picture->PixelAt(side - 1, side - 1), sprite->texture->PixelAt(c.x + side - 1, top + side - 1));
    }
}

TEST_F(ResourceLoaderManagerTest, ASecondCallWhileTheFirstIsWaitingGetsNoCallbackAndTheCacheAnswersLater) {
    ServeFile("a.png", Png(4, 2));
    StartBackend();
    int first = 0, second = 0, third = 0;
    manager().DownloadSprite(Url("a.png"), [&](Manager::SpriteRef) { ++first; });
    // No frame has run since the first call, so the URL is still waiting. This call joins neither
    // the queue nor the callbacks: the count below stays 1 and second stays 0 to the end.
    manager().DownloadSprite(Url("a.png"), [&](Manager::SpriteRef) { ++second; });
    EXPECT_EQ(manager().stats().waiting, 1u);
    ASSERT_TRUE(RunUntil([&] { return first == 1; }));
    // No frame runs between this call and the check of third, so the cache must answer within the
    // call.
    manager().DownloadSprite(Url("a.png"), [&](Manager::SpriteRef) { ++third; });
    EXPECT_EQ(std::tuple(first, second, third), std::tuple(1, 0, 1));
    EXPECT_EQ(manager().stats().waiting, 0u);
    EXPECT_EQ(fileRequests_.load(), 1);
}

TEST_F(ResourceLoaderManagerTest, TheDiskCopyIsWrittenOnceAndReadBack) {
    ServeFile("promo.png", Png(3, 5));
    ServeFile("icon", Png(2, 2));
    StartBackend();
    Manager::SpriteRef sprite;
    manager().DownloadSpriteDefault(Url("promo.png"), [&](Manager::SpriteRef s) { sprite = s; }, true);
    ASSERT_TRUE(RunUntil([&] { return sprite != nullptr; }));
    EXPECT_EQ(std::tuple(sprite->width, sprite->height), std::tuple(3, 5));
    const auto file = data_.path() / "promo.png";  // no second ".png"
    engine::FramePixels copy;
    // ReadPng returns the error text, so an empty string means that the file was read.
    ASSERT_EQ(engine::ReadPng(file, copy), "");
    EXPECT_EQ(copy.width, 3);
    EXPECT_EQ(manager().GetPathFileCache("promo.png"), "file://" + data_.path().string() + "/promo.png");

    // Once the copy exists the picture comes from the disk, with no request to the server.
    manager().FreeMemory();
    server_.reset();
    // Cleared so that the wait below ends on the new sprite and not on the one from the first
    // download.
    sprite = nullptr;
    // The host and port differ from the first URL and only the file name is the same, so the disk
    // copy is found by its name, not by the whole URL.
    manager().DownloadSpriteDefault("http://127.0.0.1:1/files/promo.png", [&](Manager::SpriteRef s) { sprite = s; }, true);
    ASSERT_TRUE(RunUntil([&] { return sprite != nullptr; }));
    // Png makes pixel (2, 4) as (2, 4, 7, 255), which reads as 02 04 07 FF with red in the highest
    // byte. It is the last pixel of the 3 x 5 picture.
    EXPECT_EQ(sprite->texture->PixelAt(2, 4), 0x020407FFu);

    StartBackend();
    sprite = nullptr;
    manager().DownloadSpriteDefault(Url("icon"), [&](Manager::SpriteRef s) { sprite = s; }, true);
    ASSERT_TRUE(RunUntil([&] { return sprite != nullptr; }));
    EXPECT_TRUE(std::filesystem::is_regular_file(data_.path() / "icon.png"));
}

TEST_F(ResourceLoaderManagerTest, BadPicturesEndInTheFailurePathWithNothingCached) {
    const std::string good = Png(8, 8);
    ServeFile("text.png", "this is not a picture");
    ServeFile("cut.png", good.substr(0, good.size() / 2));
    ServeFile("big.png", std::string(4096, 'x'));
    StartBackend();
    engine::net::WebRequestOptions small;
    small.maxBodyBytes = 1000;
    // The limit must be in place before the downloads below. It stops the 4096 bytes of big.png by
    // size, before their content matters.
    DownloadFileUtil::Instance()->SetRequestOptions(small);
    struct Case {
        std::string url;
        const char* log;
    };
    const Case cases[] = {
        {Url("text.png"), "is not a picture"},
        {Url("cut.png"), "is not a picture"},
        {Url("big.png"), "the body is longer than 1000 bytes"},
        {server_->url() + "/files/none.png", "HTTP 404"},
    };
    for (const Case& c : cases) {
        log_.clear();
        bool failed = false, delivered = false;
        // Both callbacks end the wait, so a picture delivered by mistake fails the test at once
        // instead of after the time limit.
        manager().DownLoadTexture(c.url, [&](Manager::Texture) { delivered = true; }, [&] { failed = true; });
        ASSERT_TRUE(RunUntil([&] { return failed || delivered; })) << c.url;
        EXPECT_TRUE(failed) << c.url;
        // At least once, not exactly once, since a failed download is retried and each try can log
        // the line.
        EXPECT_GE(log_.count(c.log), 1) << c.url;
        const Manager::Stats stats = manager().stats();
        // The request count matters too: text.png arrives in full, yet its bytes must not stay
        // cached once they prove to be no picture.
        EXPECT_EQ(std::tuple(stats.requests, stats.textures, stats.sprites), std::tuple(0u, 0u, 0u)) << c.url;
    }
    // A square sprite of a bad picture never calls back, and lets a later call try again.
    int calls = 0;
    manager().DownloadSprite(Url("text.png"), [&](Manager::SpriteRef) { ++calls; });
    // With no callback to wait for, the waiting count falling to 0 marks the end of the attempt.
    ASSERT_TRUE(RunUntil([&] { return manager().stats().waiting == 0; }));
    EXPECT_EQ(calls, 0);
}

TEST_F(ResourceLoaderManagerTest, RetriesCountDownAndAnEmptyUrlFailsAtOnce) {
    StartBackend();
    int errors = 0;
    manager().DownLoadTexture("", {}, [&] { ++errors; });
    EXPECT_EQ(errors, 1);
    manager().DownLoadTexture(Url("none.png"), {}, [&] { ++errors; }, true, 1);
    ASSERT_TRUE(RunUntil([&] { return errors == 2; }));
    // Two calls of four tries each (the download's own three retries).
    EXPECT_EQ(fileRequests_.load(), 8);
    // The line shows the retries left after this one is taken, so a single allowed retry logs 0.
    EXPECT_EQ(log_.count("retry: 0"), 1);
}

TEST_F(ResourceLoaderManagerTest, TheFreeRoutinesEmptyTheCaches) {
    ServeFile("a.png", Png(2, 2));
    ServeFile("b.png", Png(2, 2));
    ServeFile("song.mp3", "ID3 audio");
    StartBackend();
    int sprites = 0;
    manager().DownloadSprite(Url("a.png"), [&](Manager::SpriteRef) { ++sprites; });
    manager().DownloadSprite(Url("b.png"), [&](Manager::SpriteRef) { ++sprites; });
    bool audio = false;
    // This goes past the manager, yet the finished request lands in the manager's cache, which
    // makes the count below 3.
    DownloadFileUtil::Instance()->OnDownloadFile(Url("song.mp3"), [&](DownloadFileUtil::Request) { audio = true; });
    ASSERT_TRUE(RunUntil([&] { return sprites == 2 && audio; }));
    EXPECT_EQ(manager().stats().requests, 3u);

    manager().FreeAudioAndAssetBundle();  // the audio goes, the pictures stay
    EXPECT_EQ(manager().stats().requests, 2u);
    EXPECT_EQ(manager().GetWWW(Url("song.mp3")), nullptr);

    manager().RemoveTexture(Url("a.png"));
    // Removing a texture takes its request along but leaves its sprite: textures and requests drop
    // to 1 while both sprites remain.
    EXPECT_EQ(std::tuple(manager().stats().textures, manager().stats().requests, manager().stats().sprites),
              std::tuple(1u, 1u, 2u));
    // The handle is taken first, because the cache no longer gives out the request once it is
    // disposed and its state is checked afterwards.
    const auto request = manager().GetWWW(Url("b.png"));
    manager().DisposeWWW(Url("b.png"), request);
    EXPECT_TRUE(request->disposed());
    // Unlike RemoveTexture, DisposeWWW also drops the URL's sprite. The one left belongs to a.png,
    // and FreeMemory clears it.
    EXPECT_EQ(std::tuple(manager().stats().textures, manager().stats().requests, manager().stats().sprites),
              std::tuple(0u, 0u, 1u));
    manager().FreeMemory();
    EXPECT_EQ(manager().stats().sprites, 0u);
}

}  // namespace
}  // namespace rr::test

// GET /files/<path>: files of the files folder come back whole; a path that would leave the folder
// (by "..", by an encoded "..", by a symbolic link) is refused and nothing outside is read; a
// stalled body stops after --stall-after bytes; --fail-rate holds for files too.

#include "tests/tools/backend/BackendFixture.h"
#include "tools/backend/ServedFiles.h"

#include <filesystem>
#include <fstream>

namespace rr::backend::test {
namespace {

namespace fs = std::filesystem;

class BackendFilesTest : public BackendFixture {
protected:
    // Lays out one file inside the served folder, one beside it, and a link that leads from the
    // inside to the outside. The word "outside" is the marker that the HTTP test looks for in
    // answers.
    void SetUp() override {
        fs::create_directories(folder_.path() / "files" / "pics");
        std::ofstream(folder_.path() / "files" / "pics" / "a.png", std::ios::binary) << std::string(3000, 'p');
        std::ofstream(folder_.path() / "secret.txt") << "outside";
        fs::create_symlink(folder_.path() / "secret.txt", folder_.path() / "files" / "link.txt");
    }
};

// Calls the path check directly, without a server. 404 is for a path of good form that names no
// regular file, such as the folder "pics". 400 is for a path refused for its form or for where it
// leads; "pics//a.png" and "./pics/a.png" are refused although they would resolve to the real
// picture.
TEST_F(BackendFilesTest, PathsAreTakenOnlyInsideTheFolder) {
    const fs::path files = folder_.path() / "files";
    struct Case {
        const char* path;
        int status;
    };
    const Case cases[] = {
        {"pics/a.png", 200}, {"pics/none.png", 404}, {"pics", 404},          {"../secret.txt", 400},
        {"pics/../../secret.txt", 400}, {"pics//a.png", 400}, {"./pics/a.png", 400}, {"link.txt", 400},
        {"pics\\a.png", 400},
    };
    for (const Case& c : cases) {
        const ServedFile found = FindServedFile(files, c.path);
        EXPECT_EQ(found.status, c.status) << c.path;
        // Compared in canonical form, because the temporary folder's own path may contain symbolic
        // links.
        if (c.status == 200) EXPECT_EQ(found.path, fs::canonical(files / "pics" / "a.png"));
        else EXPECT_FALSE(found.error.empty()) << c.path;
    }
}

TEST_F(BackendFilesTest, FilesAreServedAndEscapesRefusedOverHttp) {
    Start();
    auto client = Client();
    const auto picture = client.Get("/files/pics/a.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, std::string(3000, 'p'));
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // %2e is an encoded dot, so the first two paths become ".." steps once decoded. The third has
    // no such step and escapes through the link alone.
    for (const char* escape : {"/files/%2e%2e/secret.txt", "/files/pics/%2E%2E/%2E%2E/secret.txt", "/files/link.txt"}) {
        const auto refused = client.Get(escape);
        ASSERT_TRUE(refused) << escape;
        // Either status will do as a refusal; what matters is the next check, that the outside
        // file's text is not in the body.
        EXPECT_TRUE(refused->status == 400 || refused->status == 404) << escape << " " << refused->status;
        EXPECT_EQ(refused->body.find("outside"), std::string::npos) << escape;
    }
}

TEST_F(BackendFilesTest, AStalledFileStopsAfterItsBytesAndFailRateHoldsForFiles) {
    BackendOptions options;
    options.faults.stallAfterBytes = 1000;
    Start(options);
    auto client = Client();
    // 0 seconds and 300,000 microseconds: the client gives up 0.3 s after the bytes stop coming.
    client.set_read_timeout(0, 300'000);
    std::string got;
    // The bytes are collected as they arrive because a request that ends in a timeout returns no
    // response to read them from.
    const auto stalled = client.Get("/files/pics/a.png", [&](const char* data, std::size_t length) {
        got.append(data, length);
        return true;
    });
    EXPECT_FALSE(stalled);  // the read timed out
    EXPECT_EQ(got, std::string(1000, 'p'));

    // Ends the stalled server first. Start() alone would construct the new server before dropping
    // the old one.
    server_.reset();
    BackendOptions failing;
    failing.faults.failRate = 1.0;
    Start(failing);
    const auto refused = Client().Get("/files/pics/a.png");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
}

TEST_F(BackendFilesTest, AnotherFolderCanBeServed) {
    const fs::path other = folder_.path() / "other";
    fs::create_directories(other);
    std::ofstream(other / "b.json") << "{}";
    BackendOptions options;
    options.filesDir = other;
    Start(options);
    const auto json = Client().Get("/files/b.json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 200);
    EXPECT_EQ(json->body, "{}");
    // The picture still exists in the default folder, so a 404 shows that filesDir replaces that
    // folder and does not add to it.
    EXPECT_EQ(Client().Get("/files/pics/a.png")->status, 404);
}

}  // namespace
}  // namespace rr::backend::test

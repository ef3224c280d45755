/*
 * Writes small song texts to a temporary folder, runs the song dump command on them in-process and
 * checks the status and both output streams. The fixture makes a folder for each test before it
 * starts and removes it afterwards, so a test only has to write its text and pass on the path it
 * gets back. Good input is checked through the parsed JSON, bad input through the error text.
 */
#include "tests/support/SongText.h"
#include "tests/tools/ToolRun.h"
#include "tools/Tool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rr::tool {
namespace {

using test::NoteLine;
using test::SongText;

class SongCommands : public ::testing::Test {
protected:
    // The counter gives each call a new name, song0.txt, then song1.txt, so a second text in one
    // test does not overwrite the first.
    std::string Write(const std::string& text) {
        const auto path = dir_ / ("song" + std::to_string(files_++) + ".txt");
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rr-tool-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    int files_ = 0;
};

TEST_F(SongCommands, DumpPrintsEveryFieldAndLinksAsIndices) {
    const std::string file = Write(SongText({NoteLine(5, 0.1f, {{11, "1"}, {9, "L"}, {12, "2.5"}}), NoteLine(6, 1.5f)}));
    const ToolRun run = RunWith({"song", "dump", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["noteCount"], 2);
    const auto& first = json["notes"][0];
    EXPECT_EQ(first.size(), 34u);  // every field of the record, links included
    EXPECT_EQ(first["id"], 5);
    EXPECT_EQ(first["time"], 0.1);  // printed as written, not as the nearest double of a float
    EXPECT_EQ(first["platformType"], 1);
    EXPECT_EQ(first["twistedCirclesPerZ"], 2.5);
    EXPECT_EQ(first["noteTemplateName"], "Note");
    EXPECT_EQ(first["linkWithTheNext"], true);
    EXPECT_TRUE(first["previousNote"].is_null());
    // The second note has ID 6 but index 1, so this tells a link by index from a link by ID.
    EXPECT_EQ(first["nextNote"], 1);
    EXPECT_EQ(json["notes"][1]["previousNote"], 0);
    EXPECT_TRUE(json["notes"][1]["nextNote"].is_null());
    std::vector<std::string> keys;  // in the record's order
    // The plain json type sorts its keys by name, so only ordered_json can show the order in which
    // they were printed.
    const auto ordered = nlohmann::ordered_json::parse(run.out);
    for (const auto& item : ordered["notes"][0].items()) keys.push_back(item.key());
    EXPECT_EQ(keys[0], "id");
    EXPECT_EQ(keys[11], "noteTemplateName");
    EXPECT_EQ(keys[12], "twistedCirclesPerZ");
    EXPECT_EQ(keys.back(), "nextNote");
}

TEST_F(SongCommands, BadInputFailsWithStatusOneAndSaysWhere) {
    const std::string bad = Write(SongText({NoteLine(0, 0), NoteLine(1, 1, {{9, "b"}})}));
    ToolRun run = RunWith({"song", "dump", bad});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err, "rr-tool: " + bad + ": Wrong Platform Type: \"b\" (line 3, column 9, platformType)\n");

    run = RunWith({"song", "dump", (dir_ / "missing.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot open the file"), std::string::npos) << run.err;

    run = RunWith({"song", "dump"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("FILE"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace rr::tool

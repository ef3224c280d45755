/*
 * Checks GET /config through real HTTP requests to a server that the fixture starts. The tests
 * write config.json into the fixture's folder, before or after Start(), and compare what comes
 * back: the values as text, the ETag and its 304 answer, and the errors for a missing or malformed
 * file. Start() must come before Client(), which takes its port from the running server. The last
 * test needs no server and passes header texts straight to ETagMatches.
 */
#include "tests/tools/backend/BackendFixture.h"

#include "tools/backend/ConfigDocument.h"

#include <gmock/gmock.h>

namespace rr::backend::test {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

using BackendConfig = BackendFixture;

// Values that are not strings are expected as compact JSON text: 30 becomes "30", and the list
// loses the space after its colon. A string such as hi gains no extra quotes.
TEST_F(BackendConfig, SendsEveryValueAsTextWithAnETagAndAnswers304ToThatTag) {
    WriteConfig(R"({"ad_interval": 30, "welcome": "hi", "song_list": [{"id": 1}], "flag": true, "none": null})");
    Start();
    const auto first = Client().Get("/config");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(Json::parse(first->body),
              Json({{"ad_interval", "30"}, {"welcome", "hi"}, {"song_list", R"([{"id":1}])"}, {"flag", "true"},
                    {"none", "null"}}));
    const std::string etag = first->get_header_value("ETag");
    // Recomputing the tag from the received body ties it to the exact bytes sent. The quotes are
    // part of the tag.
    EXPECT_EQ(etag, ConfigETag(first->body));
    EXPECT_THAT(etag, ::testing::MatchesRegex("\"[0-9a-f]{16}\""));

    const auto again = Client().Get("/config", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_EQ(again->body, "");
    // A well-formed tag that is not the current one gets the full answer, so the 304 above cannot
    // come from the header's mere presence.
    const auto other = Client().Get("/config", {{"If-None-Match", "\"0000000000000000\""}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
}

TEST_F(BackendConfig, AnEditedFileIsServedAtOnceWithANewTag) {
    WriteConfig(R"({"ad_interval": 30})");
    Start();
    const auto before = Client().Get("/config");
    ASSERT_TRUE(before);
    WriteConfig(R"({"ad_interval": 45})");
    // Sending the old tag makes this strict: a server still comparing with its earlier tag would
    // answer 304.
    const auto after = Client().Get("/config", {{"If-None-Match", before->get_header_value("ETag")}});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    EXPECT_EQ(Json::parse(after->body), Json({{"ad_interval", "45"}}));
    EXPECT_NE(after->get_header_value("ETag"), before->get_header_value("ETag"));
}

TEST_F(BackendConfig, AMissingOrBrokenFileIsAnErrorWithItsReason) {
    Start();
    const auto missing = Client().Get("/config");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_THAT(Json::parse(missing->body).at("error").get<std::string>(), HasSubstr("config.json"));

    // The last row is valid JSON, 100 arrays deep, so it has to be refused for its depth and not
    // for its syntax.
    const struct {
        std::string text;
        std::string reason;
    } broken[] = {
        {"{\"a\": ", "not JSON"},
        {"[1, 2]", "JSON object, not array"},
        {"\"text\"", "JSON object, not string"},
        {"", "not JSON"},
        {std::string(100, '[') + std::string(100, ']'), "nested more than"},
    };
    for (const auto& file : broken) {
        SCOPED_TRACE(file.text);
        WriteConfig(file.text);
        const auto answer = Client().Get("/config");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 500);
        // httplib gives "" for an absent header, so this expects errors to carry no tag.
        EXPECT_EQ(answer->get_header_value("ETag"), "");
        EXPECT_THAT(Json::parse(answer->body).at("error").get<std::string>(), HasSubstr(file.reason));
    }
}

TEST(ETagMatches, ReadsTheListsAndWeakTagsOfIfNoneMatch) {
    const std::string tag = "\"0123456789abcdef\"";
    const struct {
        std::string header;
        bool matches;
    } cases[] = {
        {tag, true},
        {"\"aaaa\", " + tag, true},
        {"W/" + tag, true},
        {"*", true},
        {"", false},
        {"0123456789abcdef", false},  // without its quotes
        {"\"0123456789abcdee\"", false},
        {"\"aaaa\",\"bbbb\"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ETagMatches(c.header, tag), c.matches) << c.header;
}

}  // namespace
}  // namespace rr::backend::test

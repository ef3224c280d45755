// GET /promotions: the list of games from promotions.json as it is now, and a clear error for a
// file that is missing or not a list of games.

#include "tests/support/TempFolder.h"
#include "tools/backend/PromotionsDocument.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace rr::backend {
namespace {

// Loads the document directly, without a server. B stands before A in the file, so a sorted list
// would fail, and the key "extra" must be gone from the result.
TEST(BackendPromotionsTest, TheListKeepsEachGamesThreeTextsInFileOrder) {
    test::TempFolder dir("promotions");
    std::ofstream(dir.path() / "promotions.json")
        << R"([{"title": "B", "picture": "http://p/b.png", "link": "https://l/b", "extra": 1},
              {"title": "A", "picture": "http://p/a.png", "link": "https://l/a"}])";
    const PromotionsDocument document = LoadPromotionsDocument(dir.path());
    ASSERT_EQ(document.status, 200) << document.body;
    // Comparing parsed values ignores spacing and the order of keys, but not the order of the
    // games.
    EXPECT_EQ(nlohmann::json::parse(document.body),
              nlohmann::json::parse(R"([{"title": "B", "picture": "http://p/b.png", "link": "https://l/b"},
                                        {"title": "A", "picture": "http://p/a.png", "link": "https://l/a"}])"));
}

TEST(BackendPromotionsTest, AMissingOrMalformedFileIsAnErrorNamingTheProblem) {
    struct Case {
        const char* file;  // null: no file
        int status;
        const char* says;
    };
    // The fragments are searched for in the raw body, which is itself JSON, so quotes inside a
    // message appear there with a backslash. Games are counted from 1: the 7 in second place is
    // "game 2".
    const Case cases[] = {
        {nullptr, 404, "no promotions.json"},
        {"not json", 500, "is not JSON"},
        {R"({"title": "A"})", 500, "JSON array of games"},
        {R"([{"title": "A", "picture": "p"}])", 500, "game 1: \\\"link\\\""},
        {R"([{"title": "A", "picture": "p", "link": "l"}, 7])", 500, "game 2 is not an object"},
        {R"([{"title": "", "picture": "p", "link": "l"}])", 500, "\\\"title\\\" must be a text"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's file from being found by the next.
        test::TempFolder dir("promotions");
        if (c.file) std::ofstream(dir.path() / "promotions.json") << c.file;
        const PromotionsDocument document = LoadPromotionsDocument(dir.path());
        EXPECT_EQ(document.status, c.status) << (c.file ? c.file : "(none)");
        EXPECT_NE(document.body.find(c.says), std::string::npos) << document.body;
    }
}

}  // namespace
}  // namespace rr::backend

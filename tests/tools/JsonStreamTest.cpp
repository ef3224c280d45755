// JsonStream writes what nlohmann's dump(2) writes, piece by piece.

#include "tools/JsonStream.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace rr::tool {
namespace {

using Json = nlohmann::ordered_json;

std::string Dumped(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

TEST(JsonStream, WritesEveryDocumentAsDumpDoes) {
    const Json documents[] = {
        Json::object(),
        Json::array(),
        Json(nullptr),
        Json(-12),
        Json(18446744073709551615u),
        Json(0.1),
        Json("tab\there, \"quoted\", back\\slash"),
        Json("\xC3\x28 not UTF-8"),
        Json::parse(R"({"a": 1, "b": [], "c": {}, "d": [1, [2, [3, {}]], {"e": null}], "f": {"g": {"h": true}}})"),
        Json::parse(R"([[[]], {"key \"with\" quotes": -0.5, "\u00e9t\u00e9": "\u2603"}])"),
    };
    for (const Json& doc : documents) {
        std::ostringstream out;
        JsonStream json(out);
        json.Value(doc);
        json.Finish();
        EXPECT_EQ(out.str(), Dumped(doc)) << doc.dump();
    }
}

TEST(JsonStream, PiecesMakeTheSameTextAsTheTree) {
    std::ostringstream out;
    JsonStream json(out);
    json.BeginObject();
    json.Unsigned("count", 2);
    json.Text("name", "line\nfeed");
    json.Key("items");
    json.BeginArray();
    json.Value(Json{{"x", 1}});
    json.BeginArray();
    json.EndArray();
    json.BeginObject();
    json.Member("y", Json::array({1, 2}));
    json.EndObject();
    json.EndArray();
    json.Key("empty");
    json.BeginObject();
    json.EndObject();
    json.EndObject();
    json.Finish();
    const Json tree = {{"count", 2},
                       {"name", "line\nfeed"},
                       {"items", Json::array({Json{{"x", 1}}, Json::array(), Json{{"y", Json::array({1, 2})}}})},
                       {"empty", Json::object()}};
    EXPECT_EQ(out.str(), Dumped(tree));
}

}  // namespace
}  // namespace rr::tool

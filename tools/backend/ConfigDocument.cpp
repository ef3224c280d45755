/*
 * Turns config.json into the reply for a configuration request and tells whether a client's copy
 * is still current. LoadConfigDocument goes through existence, reading, nesting, parsing and the
 * object check in that order, and the first step that fails returns an error body with an empty
 * tag. Only a document that passes them all is hashed by ConfigETag. No state is kept between
 * calls, so equal bodies get equal tags and ETagMatches needs nothing but the two texts.
 */
#include "tools/backend/ConfigDocument.h"

#include "engine/io/FileBytes.h"
#include "engine/io/JsonNesting.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <array>
#include <system_error>

namespace rr::backend {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFileName = "config.json";
// Two digits come from each digest byte, so the tag uses the first 8 bytes.
constexpr std::size_t kETagDigits = 16;

ConfigDocument Failure(int status, std::string_view message) {
    return {status, ErrorBody(message), ""};
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string ErrorBody(std::string_view message) {
    // The message may carry bytes that are not valid UTF-8, on which a plain dump() throws; the
    // replace handler puts U+FFFD there instead.
    return Json{{"error", std::string(message)}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ConfigETag(std::string_view body) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(body.data(), body.size(), digest.data(), &length, EVP_sha256(), nullptr);
    constexpr char kHex[] = "0123456789abcdef";
    std::string tag = "\"";
    for (std::size_t i = 0; i < kETagDigits / 2; ++i) {
        tag += kHex[digest[i] >> 4];
        tag += kHex[digest[i] & 0x0F];
    }
    return tag + '"';
}

bool ETagMatches(std::string_view ifNoneMatch, std::string_view etag) {
    while (!ifNoneMatch.empty()) {
        const std::size_t comma = ifNoneMatch.find(',');
        // Without a comma the npos count takes the whole rest. For W/"ab", "cd" the first pass
        // compares "ab" and the second, once trimmed, "cd".
        std::string_view tag = Trim(ifNoneMatch.substr(0, comma));
        if (tag.starts_with("W/")) tag.remove_prefix(2);
        if (tag == "*" || tag == etag) return true;
        if (comma == std::string_view::npos) break;
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}

ConfigDocument LoadConfigDocument(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Failure(404, "the back end's folder has no config.json");
    std::string text;
    try {
        text = engine::ReadFileBytes(file, kMaxConfigBytes);
    } catch (const engine::FileReadError& e) {
        return Failure(500, std::string("config.json: ") + e.what());
    }
    // Checked before parsing, because dump() below recurses once for each level of nesting.
    if (const auto problem = engine::JsonNestingProblem(text)) return Failure(500, "config.json: its JSON is " + *problem);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return Failure(500, std::string("config.json is not JSON: ") + e.what());
    }
    if (!json.is_object()) return Failure(500, "config.json must hold a JSON object, not " + std::string(json.type_name()));
    Json document = Json::object();
    // For example {"a": 1, "b": "x", "c": [1, 2]} becomes {"a":"1","b":"x","c":"[1,2]"}; the
    // ordered type keeps the file's order of keys.
    for (const auto& [key, value] : json.items())
        document[key] = value.is_string() ? value.get<std::string>() : value.dump();
    ConfigDocument result;
    result.body = document.dump();
    result.etag = ConfigETag(result.body);
    return result;
}

}  // namespace rr::backend

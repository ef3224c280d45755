// Any bytes, read as a fetched remote-configuration document and as the client's cache file, either
// raise std::runtime_error with a message or give a document whose every value reads as each kind by
// the readers' rules (a whole number, a finite number, a flag; 0 or false otherwise). What reads
// writes back to a text that reads to the same thing.

#include "game/app/RemoteConfigClient.h"
#include "game/app/RemoteConfigValue.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using Client = rr::RemoteConfigClient;

void Check(bool holds) {
    if (!holds) std::abort();
}

bool IsWholeNumberText(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Each reading by its rules, checked against the C library where the text is a plain number.
void CheckReadings(const std::string& text) {
    const std::int64_t whole = rr::ReadRemoteConfigInt64(text);
    if (whole != 0) Check(IsWholeNumberText(text));
    if (IsWholeNumberText(text) && text.size() <= 18) Check(whole == std::strtoll(text.c_str(), nullptr, 10));

    const double number = rr::ReadRemoteConfigDouble(text);
    Check(std::isfinite(number));
    if (number != 0.0) {
        char* end = nullptr;
        const double reference = std::strtod(text.c_str(), &end);
        Check(end == text.c_str() + text.size() && reference == number);
    }
    if (whole != 0) Check(number == static_cast<double>(whole));  // both round to the nearest double

    if (rr::ReadRemoteConfigBool(text)) {
        Check(!text.empty() && text.size() <= 4);
        for (char c : text) Check(std::isalnum(static_cast<unsigned char>(c)) != 0);
    }
}

void CheckDocument(const Client::Document& document) {
    for (const auto& [key, value] : document) CheckReadings(value);
}

// The document as the back end sends it: one object of strings.
std::string DocumentText(const Client::Document& document) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : document) json[key] = value;
    return json.dump();
}

template <class Read>
void MustReadOrRefuse(Read read) {
    try {
        read();
    } catch (const std::runtime_error& e) {
        Check(*e.what() != '\0');
    } catch (...) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MustReadOrRefuse([&] {
        const Client::Document document = Client::ParseDocument(text);
        CheckDocument(document);
        try {
            Check(Client::ParseDocument(DocumentText(document)) == document);
        } catch (...) {
            std::abort();
        }
    });
    MustReadOrRefuse([&] {
        const Client::CacheContents cache = Client::ParseCache(text);
        Check(cache.fetchTime.time_since_epoch().count() >= 0);
        CheckDocument(cache.document);
        try {
            Check(Client::ParseCache(Client::CacheText(cache)) == cache);
        } catch (...) {
            std::abort();
        }
    });
    return 0;
}

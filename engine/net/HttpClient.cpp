/*
 * Splits a URL into its parts and makes single blocking GET and POST requests to the server it
 * names. Each request builds its own httplib client from the stored HttpUrl and the caller's
 * options, sends to the base path plus the given path, and passes the outcome through FromResult.
 * That step turns transport failures and over-long answers into an error text, while an HTTP
 * status such as 404 counts as an answer.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

namespace engine::net {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Lets a parse failure be reported in one return statement; `error` may be null when the caller
// does not want the reason.
std::optional<HttpUrl> Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

std::unique_ptr<httplib::Client> Connect(const HttpUrl& server, const HttpRequestOptions& options) {
    auto client = std::make_unique<httplib::Client>(server.scheme + "://" + server.host + ":" +
                                                    std::to_string(server.port));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options.timeout);
    // httplib takes whole seconds and the remaining microseconds separately: 1500 ms becomes 1 s
    // and 500000 µs.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(options.timeout - seconds);
    client->set_connection_timeout(seconds.count(), micros.count());
    client->set_read_timeout(seconds.count(), micros.count());
    client->set_write_timeout(seconds.count(), micros.count());
    // A redirect is handed back to the caller with its 3xx status.
    client->set_follow_location(false);
    client->set_keep_alive(false);
    return client;
}

httplib::Headers ToHeaders(const HttpHeaders& headers) {
    httplib::Headers out;
    for (const auto& [name, value] : headers) out.emplace(name, value);
    return out;
}

HttpResponse FromResult(const httplib::Result& result, std::string body, bool tooLong, std::size_t limit) {
    HttpResponse response;
    // Checked before the result, because stopping a download early makes httplib report a
    // cancelled request, which would hide the real reason.
    if (tooLong) {
        response.error = "the answer is longer than " + std::to_string(limit) + " bytes";
        return response;
    }
    if (!result) {
        response.error = httplib::to_string(result.error());
        return response;
    }
    response.status = result->status;
    response.body = std::move(body);
    for (const auto& [name, value] : result->headers) response.headers.emplace_back(name, value);
    return response;
}

}  // namespace

std::string HttpUrl::ToString() const { return scheme + "://" + host + ":" + std::to_string(port) + basePath; }

std::optional<HttpUrl> ParseHttpUrl(std::string_view text, std::string* error) {
    HttpUrl url;
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return Refuse(error, "not a URL (it needs http:// or https://)");
    url.scheme = std::string(text.substr(0, schemeEnd));
    if (url.scheme != "http" && url.scheme != "https") return Refuse(error, "only http and https URLs are supported");
    std::string_view rest = text.substr(schemeEnd + 3);
    if (rest.find_first_of("?#@ \t\r\n") != std::string_view::npos)
        return Refuse(error, "a URL with a query, a fragment, a user or spaces is not supported");
    const std::size_t pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    // Trailing slashes are gone by now, so adding "/config" gives no double slash; a path of just
    // "/" becomes empty.
    url.basePath = std::string(path);
    // The scheme's default port stands unless the URL gives one below.
    url.port = url.scheme == "https" ? 443 : 80;
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        const std::string_view portText = authority.substr(colon + 1);
        int port = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The whole port text must be digits: "80a" stops early at the 'a', an empty text is a
        // conversion error, and 70000 parses but is out of range.
        if (ec != std::errc{} || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return Refuse(error, "the port must be a number from 1 to 65535");
        url.port = port;
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) return Refuse(error, "the URL names no host");
    url.host = std::string(authority);
    return url;
}

std::string HttpResponse::Header(std::string_view name) const {
    // Names are compared without case because HTTP header names are case-insensitive; with
    // repeated headers the first one stored wins.
    for (const auto& [key, value] : headers)
        if (SameText(key, name)) return value;
    return {};
}

HttpResponse HttpClient::Get(std::string_view path, const HttpRequestOptions& options) const {
    auto client = Connect(server_, options);
    std::string body;
    bool tooLong = false;
    const httplib::Result result =
        client->Get(server_.basePath + std::string(path), ToHeaders(options.headers),
                    [&](const char* data, std::size_t length) {
                        // Checked before appending, so `body` never grows past the limit, and an
                        // answer of exactly maxBodyBytes is accepted. Returning false tells
                        // httplib to stop the download.
                        if (body.size() + length > options.maxBodyBytes) {
                            tooLong = true;
                            return false;
                        }
                        body.append(data, length);
                        return true;
                    });
    return FromResult(result, std::move(body), tooLong, options.maxBodyBytes);
}

HttpResponse HttpClient::Post(std::string_view path, std::string_view body, std::string_view contentType,
                              const HttpRequestOptions& options) const {
    auto client = Connect(server_, options);
    const httplib::Result result = client->Post(server_.basePath + std::string(path), ToHeaders(options.headers),
                                                body.data(), body.size(), std::string(contentType));
    // A failed request holds no response to read, so the body is taken only when there is one;
    // FromResult then supplies the error text.
    std::string answer = result ? result->body : std::string();
    const bool tooLong = answer.size() > options.maxBodyBytes;
    return FromResult(result, std::move(answer), tooLong, options.maxBodyBytes);
}

}  // namespace engine::net

#pragma once
// JsonStream: writes one JSON document to a stream piece by piece, in the layout of nlohmann's
// dump(2) (two-space indent, "key": value, empty containers as {} and []), so that a command can
// print a document of millions of values without holding it: memory stays that of the largest
// single value given to Value. Invalid UTF-8 in texts is replaced, as the tools' dumps do.
// Does not: check that the calls make a well-formed document beyond what its asserts catch; a
// Key belongs in an object, every Begin needs its End.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace rr::tool {

class JsonStream {
public:
    explicit JsonStream(std::ostream& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The name of the next member of the open object.
    void Key(std::string_view key);
    /// A whole value (a small tree, or a number, text, ...) at the current place.
    void Value(const nlohmann::ordered_json& value);
    /// Key and Value in one.
    void Member(std::string_view key, const nlohmann::ordered_json& value) {
        Key(key);
        Value(value);
    }
    /// Faster forms of Member for the commonest values: a whole number, a text.
    void Unsigned(std::string_view key, std::uint64_t value);
    void Text(std::string_view key, std::string_view text);
    /// Ends the document with a line feed, as the tools print it.
    void Finish();

private:
    struct Open {
        bool object;
        bool empty = true;
    };
    void BeforeValue();
    void Begin(bool object, char bracket);
    void End(bool object, char bracket);
    void NewLine();
    void Scalar(const nlohmann::ordered_json& value);
    void WriteUnsigned(std::uint64_t value);
    void WriteText(std::string_view text);

    std::ostream& out_;
    std::vector<Open> open_;
    bool afterKey_ = false;
};

}  // namespace rr::tool

#pragma once
// ComponentFields: reads the members of one JSON object of an object template (a component's
// fields, an object's own members, its transform) and names the file and the JSON path in every
// error ("<file>, at /children/0/components/1/size: must be a list of 3 numbers").
// Each Read leaves `out` as it is when the member is absent and throws AssetError when it has the
// wrong type or range. The template reader reports every member nobody read as unknown, so a
// misspelt field is an error rather than a silently kept default.

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ComponentFields {
public:
    /// `source` names the file, `pointer` is the JSON pointer of `object` within it ("" for the
    /// whole file). Throws AssetError when `object` is not a JSON object.
    ComponentFields(const nlohmann::json& object, std::string source, std::string pointer);

    bool Has(std::string_view key) const;
    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, std::int32_t& out);
    void Read(std::string_view key, float& out);
    void Read(std::string_view key, std::string& out);
    /// A list of three numbers.
    void Read(std::string_view key, glm::vec3& out);
    /// A float within [low, high].
    void ReadInRange(std::string_view key, float& out, float low, float high);
    /// An enumeration, by its name in `names` or by its number.
    template <class E>
    void ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names);
    /// The member itself, for a reader of its own (it counts as read); null when absent.
    const nlohmann::json* Member(std::string_view key);

    /// Throws AssetError about the member `key` (or the object itself when `key` is empty).
    [[noreturn]] void Fail(std::string_view key, std::string_view why) const;
    /// Members no Read or Member call asked for, by name.
    std::vector<std::string> Unread() const;
    /// Throws AssetError naming the first unread member, if any.
    void RejectUnread() const;

    const std::string& source() const { return source_; }
    const std::string& pointer() const { return pointer_; }
    /// The JSON pointer of a member of this object.
    std::string PointerTo(std::string_view key) const;

private:
    const nlohmann::json* Find(std::string_view key);
    std::optional<int> ReadEnumNumber(std::string_view key, const std::vector<std::pair<std::string_view, int>>& names);

    const nlohmann::json& object_;
    std::string source_;
    std::string pointer_;
    std::set<std::string, std::less<>> read_;
};

template <class E>
void ComponentFields::ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
    std::vector<std::pair<std::string_view, int>> table;
    for (const auto& [name, value] : names) table.emplace_back(name, static_cast<int>(value));
    if (std::optional<int> value = ReadEnumNumber(key, table)) out = static_cast<E>(*value);
}

}  // namespace engine

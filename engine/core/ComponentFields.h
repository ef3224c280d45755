#pragma once
// ComponentFields: reads the members of one JSON object of an object template (a component's
// fields, an object's own members, its transform) and names the file and the JSON path in every
// error ("<file>, at /children/0/components/1/size: must be a list of 3 numbers").
// Each Read leaves `out` as it is when the member is absent and throws AssetError when it has the
// wrong type or range. Every number a template gives (plain, in a vector or a colour) must be finite
// and within ±kMaxTemplateNumber: nothing the game places lies further out, and a float there still
// has a step of 1/16. The template reader reports every member nobody read as unknown, so a
// misspelt field is an error rather than a silently kept default.
//
// Inside an object template a field may also name another object of the same tree (ReadReference):
// by its path of names from the template's root ("" is the root itself, "Surface/Trigger" a
// descendant, as Transform::Find reads it). References are resolved once the whole tree is built,
// so a component may name objects that come later in the file.

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The largest magnitude of any number in an object template.
inline constexpr double kMaxTemplateNumber = 1e6;
/// The most objects one template holds (the largest shipped one has a few dozen), and so the
/// longest list of references a field may hold.
inline constexpr std::size_t kMaxTemplateObjects = 4096;

/// The references of one template tree, resolved against its root when the tree is complete.
class TemplateReferences {
public:
    /// Looks `path` up under `root` and hands the object over; nullptr when no object has that path.
    using Resolve = std::function<bool(Transform& root)>;
    void Add(Resolve resolve) { pending_.push_back(std::move(resolve)); }
    /// Resolves every reference; the first that fails names its member in the AssetError.
    void ResolveAll(Transform& root);

private:
    std::vector<Resolve> pending_;
};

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
    /// A list of two numbers.
    void Read(std::string_view key, glm::vec2& out);
    /// A float within [low, high] (and within ±kMaxTemplateNumber).
    void ReadInRange(std::string_view key, float& out, float low, float high);
    /// A whole number within [low, high].
    void ReadInRange(std::string_view key, std::int32_t& out, std::int32_t low, std::int32_t high);
    /// An enumeration, by its name in `names` or by its number.
    template <class E>
    void ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names);
    /// A list of four numbers (a colour: red, green, blue, alpha, each 0 to 1) or of three (alpha 1).
    void ReadColor(std::string_view key, glm::vec4& out);
    /// An object of the template tree, by path (see the file comment); `out` is set when the tree is
    /// complete. A path naming no object, or a reference outside a template, is an AssetError.
    void ReadReference(std::string_view key, Transform*& out);
    void ReadReference(std::string_view key, GameObject*& out);
    /// A component of type T on the object the path names.
    template <class T>
    void ReadReference(std::string_view key, T*& out);
    /// Where ReadReference leaves its references; set by the template reader.
    void SetReferences(TemplateReferences* references) { references_ = references; }
    TemplateReferences* references() const { return references_; }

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
    friend class TemplateFieldReader;
    const nlohmann::json* Find(std::string_view key);
    std::optional<int> ReadEnumNumber(std::string_view key, const std::vector<std::pair<std::string_view, int>>& names);
    /// A list of `count` numbers into `out`; false when the member is absent.
    bool ReadNumbers(std::string_view key, float* out, std::size_t count);

    /// Reads the path of a reference member and queues `bind` for when the tree is complete; `bind`
    /// returns false when the object found is not what the member needs.
    void QueueReference(std::string_view key, std::function<bool(Transform&)> bind, std::string_view needs);

    const nlohmann::json& object_;
    TemplateReferences* references_ = nullptr;
    std::string source_;
    std::string pointer_;
    std::set<std::string, std::less<>> read_;
};

/// Reads a component's declared Fields (engine/core/Fields.h) from its template entry: values by
/// their checks, references by path (resolved when the tree is complete). Internal and Kept
/// references are not template members.
class TemplateFieldReader final : public FieldVisitor {
public:
    explicit TemplateFieldReader(ComponentFields& fields) : fields_(fields) {}

    void Visit(const ReferenceField& field) override;
    void Value(std::string_view name, bool& out) override { fields_.Read(name, out); }
    void Value(std::string_view name, std::int32_t& out) override { fields_.Read(name, out); }
    void Value(std::string_view name, float& out) override { fields_.Read(name, out); }
    void Value(std::string_view name, std::string& out) override { fields_.Read(name, out); }
    void Value(std::string_view name, glm::vec2& out) override { fields_.Read(name, out); }
    void Value(std::string_view name, glm::vec3& out) override { fields_.Read(name, out); }
    void Range(std::string_view name, float& out, float low, float high) override { fields_.ReadInRange(name, out, low, high); }
    void Range(std::string_view name, std::int32_t& out, std::int32_t low, std::int32_t high) override {
        fields_.ReadInRange(name, out, low, high);
    }
    void Color(std::string_view name, glm::vec4& out) override { fields_.ReadColor(name, out); }
    void EnumValue(std::string_view name, int& value, const std::vector<std::pair<std::string_view, int>>& names) override;
    void Check(bool ok, std::string_view name, std::string_view why) override {
        if (!ok) fields_.Fail(name, why);
    }
    bool readsValues() const override { return true; }

private:
    ComponentFields& fields_;
};

template <class T>
void ComponentFields::ReadReference(std::string_view key, T*& out) {
    T** target = &out;
    std::string_view needs = "a component of the kind this field holds";
    if constexpr (requires { T::kTypeName; }) needs = T::kTypeName;
    QueueReference(key, [target](Transform& found) { return (*target = found.gameObject().GetComponent<T>()) != nullptr; },
                   needs);
}

template <class E>
void ComponentFields::ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
    std::vector<std::pair<std::string_view, int>> table;
    for (const auto& [name, value] : names) table.emplace_back(name, static_cast<int>(value));
    if (std::optional<int> value = ReadEnumNumber(key, table)) out = static_cast<E>(*value);
}

}  // namespace engine

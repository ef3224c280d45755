/*
 * Turns the members of one JSON object into typed values for an object template and throws
 * AssetError at the first bad one. The typed readers go through Find, which records each key it
 * finds, so Unread and RejectUnread mean something only after every reader has run. References to
 * other objects are checked for form at once, then queued in TemplateReferences as closures that
 * ResolveAll runs against the finished tree. TemplateFieldReader drives the same readers from a
 * component's declared fields.
 */
#include "engine/core/ComponentFields.h"

#include "engine/core/AssetError.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using nlohmann::json;

// A member name as a JSON pointer part: '~' and '/' escaped.
std::string EscapePointerPart(std::string_view key) {
    // One pass over the source, so the '~' of an inserted "~1" is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// A template number the game can use: finite and within ±kMaxTemplateNumber; none otherwise.
std::optional<float> PlaceableNumber(const json& v) {
    const double d = v.get<double>();
    // Tested on the double, before narrowing: 1e300 does not fit a float and converting it would
    // be undefined. The limit itself passes.
    if (!std::isfinite(d) || std::fabs(d) > kMaxTemplateNumber) return std::nullopt;
    return static_cast<float>(d);
}

const std::string kBeyond = fmt::format("(a template number lies within -{0} to {0})", kMaxTemplateNumber);

}  // namespace

// Holds a reference to `object`, so the JSON must outlive this reader; source and pointer are its
// own strings.
ComponentFields::ComponentFields(const json& object, std::string source, std::string pointer)
    : object_(object), source_(std::move(source)), pointer_(std::move(pointer)) {
    if (!object_.is_object()) Fail({}, "must be a JSON object");
}

std::string ComponentFields::PointerTo(std::string_view key) const { return pointer_ + "/" + EscapePointerPart(key); }

void ComponentFields::Fail(std::string_view key, std::string_view why) const {
    // An empty key stands for the object itself. Its pointer is empty too at the top of the file,
    // and the message then has no ", at ..." part.
    const std::string where = key.empty() ? pointer_ : PointerTo(key);
    std::string message = source_;
    message += where.empty() ? std::string(": ") : ", at " + where + ": ";
    message += why;
    throw AssetError(message);
}

// Does not mark the member as read: one that is only tested here still counts as unknown in
// RejectUnread.
bool ComponentFields::Has(std::string_view key) const { return object_.find(key) != object_.end(); }

const json* ComponentFields::Find(std::string_view key) {
    const auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    // Recorded before the caller checks the type. The set stores its own copy, so `key` need not
    // outlive the call.
    read_.emplace(key);
    return &*it;
}

const json* ComponentFields::Member(std::string_view key) { return Find(key); }

void ComponentFields::Read(std::string_view key, bool& out) {
    if (const json* v = Find(key)) {
        if (!v->is_boolean()) Fail(key, "must be true or false");
        out = v->get<bool>();
    }
}

void ComponentFields::Read(std::string_view key, std::int32_t& out) {
    if (const json* v = Find(key)) {
        if (!v->is_number_integer()) Fail(key, "must be a whole number");
        // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit
        // number would turn into -1 and seem to fit.
        const bool fits = v->is_number_unsigned()
                              ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                              : v->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    v->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) Fail(key, "does not fit in 32 bits");
        out = static_cast<std::int32_t>(v->get<std::int64_t>());
    }
}

void ComponentFields::Read(std::string_view key, float& out) {
    if (const json* v = Find(key)) {
        if (!v->is_number()) Fail(key, "must be a number");
        const std::optional<float> value = PlaceableNumber(*v);
        if (!value) Fail(key, "is out of range " + kBeyond);
        out = *value;
    }
}

void ComponentFields::ReadInRange(std::string_view key, float& out, float low, float high) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "must be a number");
    const std::optional<float> value = PlaceableNumber(*v);
    // Written so that a NaN fails too.
    if (!value || !(*value >= low && *value <= high)) {
        // The message shows the limits that really apply: with low 0 and high infinity it says
        // "between 0 and 1000000".
        const auto limit = static_cast<float>(kMaxTemplateNumber);
        Fail(key, fmt::format("must be between {} and {}", std::max(low, -limit), std::min(high, limit)));
    }
    out = *value;
}

void ComponentFields::ReadInRange(std::string_view key, std::int32_t& out, std::int32_t low, std::int32_t high) {
    const json* v = Find(key);
    if (!v) return;
    // Values above the signed 64-bit maximum are ruled out first, so the signed reads below cannot
    // wrap. A wrong type and a wrong range share one message.
    const bool fits = v->is_number_integer() &&
                      (!v->is_number_unsigned() || v->get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max());
    const bool inRange = fits && v->get<std::int64_t>() >= low && v->get<std::int64_t>() <= high;
    if (!inRange) Fail(key, fmt::format("must be a whole number from {} to {}", low, high));
    out = static_cast<std::int32_t>(v->get<std::int64_t>());
}

void ComponentFields::Read(std::string_view key, std::string& out) {
    if (const json* v = Find(key)) {
        if (!v->is_string()) Fail(key, "must be a string");
        out = v->get<std::string>();
    }
}

bool ComponentFields::ReadNumbers(std::string_view key, float* out, std::size_t count) {
    const json* v = Find(key);
    if (!v) return false;
    const std::string shape = "must be a list of " + std::to_string(count) + " numbers";
    if (!v->is_array() || v->size() != count) Fail(key, shape);
    // `count` must be at most 4. The numbers are gathered here first, so a bad last element leaves
    // `out` untouched instead of half written.
    float value[4];
    for (std::size_t i = 0; i < count; ++i) {
        const json& n = (*v)[i];
        if (!n.is_number()) Fail(key, shape);
        const std::optional<float> part = PlaceableNumber(n);
        if (!part) Fail(key, "is out of range " + kBeyond);
        value[i] = *part;
    }
    std::copy_n(value, count, out);
    return true;
}

void ComponentFields::Read(std::string_view key, glm::vec3& out) { ReadNumbers(key, glm::value_ptr(out), 3); }

void ComponentFields::Read(std::string_view key, glm::vec2& out) { ReadNumbers(key, glm::value_ptr(out), 2); }

std::optional<int> ComponentFields::ReadEnumNumber(std::string_view key,
                                                   const std::vector<std::pair<std::string_view, int>>& names) {
    const json* v = Find(key);
    if (!v) return std::nullopt;
    std::string choices;
    for (const auto& [name, value] : names) {
        // A string must match a name exactly, a whole number its value; the first match wins.
        // `choices` grows along the way and is used only when nothing matched, as in "Left (0),
        // Right (1)".
        if (v->is_string() && v->get_ref<const std::string&>() == name) return value;
        if (v->is_number_integer() && v->get<std::int64_t>() == value) return value;
        choices += choices.empty() ? "" : ", ";
        choices += std::string(name) + " (" + std::to_string(value) + ")";
    }
    Fail(key, "must be one of " + choices);
}

std::vector<std::string> ComponentFields::Unread() const {
    std::vector<std::string> out;
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (read_.find(it.key()) == read_.end()) out.push_back(it.key());
    return out;
}

void ComponentFields::RejectUnread() const {
    // A default nlohmann object iterates in key order, so the member reported is the first by
    // name, not by place in the file.
    const std::vector<std::string> unread = Unread();
    if (!unread.empty()) Fail(unread.front(), "unknown member \"" + unread.front() + "\"");
}

}  // namespace engine

namespace engine {

void TemplateReferences::ResolveAll(Transform& root) {
    // Runs in the order of Add; failures arrive as exceptions, not through the returned bool. A
    // resolver must not call Add, which could reallocate the vector being walked.
    for (const Resolve& resolve : pending_) resolve(root);
    pending_.clear();
}

void ComponentFields::ReadColor(std::string_view key, glm::vec4& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || (v->size() != 3 && v->size() != 4)) Fail(key, "must be a list of 3 or 4 numbers from 0 to 1");
    // Starts at all ones, so a list of three keeps alpha 1: [1, 0.5, 0] gives (1, 0.5, 0, 1).
    glm::vec4 color(1.0f);
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& part = (*v)[i];
        const std::optional<float> value = part.is_number() ? PlaceableNumber(part) : std::nullopt;
        if (!value || !(*value >= 0.0f && *value <= 1.0f)) Fail(key, "must be a list of 3 or 4 numbers from 0 to 1");
        color[static_cast<int>(i)] = *value;
    }
    out = color;
}

void ComponentFields::ReadReference(std::string_view key, Transform*& out) {
    // The address of the caller's pointer is kept until ResolveAll writes through it, so the
    // field's owner must neither move nor die before then.
    Transform** target = &out;
    QueueReference(key, [target](Transform& found) { return (*target = &found) != nullptr; }, "an object");
}

void ComponentFields::ReadReference(std::string_view key, GameObject*& out) {
    GameObject** target = &out;
    QueueReference(key, [target](Transform& found) { return (*target = &found.gameObject()) != nullptr; }, "an object");
}

void ComponentFields::QueueReference(std::string_view key, std::function<bool(Transform&)> bind, std::string_view needs) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) Fail(key, "must be the path of an object of this template (a text)");
    // Comes after the absent-member return, so an object read without SetReferences fails only if
    // it really names a reference.
    if (!references_) Fail(key, "names an object, which only a field of an object template can do");
    // The error is made now, while this object's source and pointer are at hand.
    const std::string path = v->get<std::string>();
    const std::string where = source_ + ", at " + PointerTo(key) + ": ";
    const std::string wanted(needs);
    // Captures copies only, never `this`: the reader may be gone by the time the tree is complete.
    references_->Add([path, where, wanted, bind = std::move(bind)](Transform& root) {
        Transform* found = path.empty() ? &root : root.Find(path);
        if (!found) throw AssetError(where + "no object of the template has the path \"" + path + "\"");
        if (!bind(*found)) throw AssetError(where + "the object \"" + path + "\" has no " + wanted);
        return true;
    });
}

}  // namespace engine

namespace engine {

void TemplateFieldReader::EnumValue(std::string_view name, int& value,
                                    const std::vector<std::pair<std::string_view, int>>& names) {
    if (std::optional<int> read = fields_.ReadEnumNumber(name, names)) value = *read;
}

void TemplateFieldReader::Visit(const ReferenceField& field) {
    // Returns without calling Find, so a template that does give such a member still has it
    // reported as unread.
    if (field.use != FieldUse::Template) return;
    void* slot = field.slot;
    const auto setOn = field.setOn;
    // A single reference is slot index 0 of the same setter that lists use.
    if (!field.list) {
        fields_.QueueReference(field.name, [slot, setOn](Transform& found) { return setOn(slot, 0, found.gameObject()); },
                               field.needs);
        return;
    }
    // A list of paths, one object each.
    const json* v = fields_.Find(field.name);
    if (!v) return;
    if (!v->is_array()) fields_.Fail(field.name, "must be a list of paths of objects of this template");
    if (v->size() > kMaxTemplateObjects)
        fields_.Fail(field.name, "names more than " + std::to_string(kMaxTemplateObjects) + " objects");
    if (!fields_.references()) fields_.Fail(field.name, "names objects, which only a field of an object template can do");
    // Sized now, filled later: each queued resolver sets only its own index i. This runs after the
    // size limit check, and an empty list still resizes to 0, while an absent member leaves the
    // field alone.
    field.resize(slot, v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        // The index extends the JSON pointer, so a bad third path is reported at ".../2".
        const std::string where = fields_.source() + ", at " + fields_.PointerTo(field.name) + "/" + std::to_string(i) + ": ";
        if (!item.is_string()) throw AssetError(where + "must be the path of an object of this template (a text)");
        const std::string path = item.get<std::string>();
        const std::string wanted(field.needs);
        fields_.references()->Add([slot, setOn, i, path, where, wanted](Transform& root) {
            Transform* found = path.empty() ? &root : root.Find(path);
            if (!found) throw AssetError(where + "no object of the template has the path \"" + path + "\"");
            if (!setOn(slot, i, found->gameObject())) throw AssetError(where + "the object \"" + path + "\" has no " + wanted);
            return true;
        });
    }
}

}  // namespace engine

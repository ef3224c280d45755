#pragma once
// How the game's records meet JSON: members go by name, a missing (or null) member keeps the
// record's default, unknown members are ignored, enumerations are their numbers. A member of the
// wrong kind is an error that reaches the caller, as malformed data should.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace rr::JsonRecord {

/// Parses a whole JSON text; throws nlohmann::json::parse_error with the position on bad text.
inline nlohmann::json Parse(std::string_view text) { return nlohmann::json::parse(text.begin(), text.end()); }

/// Reads member `name` of `object` into `field` when present and not null.
template <class T>
void Read(const nlohmann::json& object, const char* name, T& field) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    if constexpr (std::is_enum_v<T>)
        field = static_cast<T>(it->template get<std::underlying_type_t<T>>());
    else
        field = it->template get<T>();
}

/// Throws nlohmann::json::type_error unless `value` is an object (a record) — `what` names it.
inline void RequireObject(const nlohmann::json& value, std::string_view what) {
    if (!value.is_object())
        throw nlohmann::json::type_error::create(302, std::string(what) + " must be a JSON object, not " +
                                                          value.type_name(), &value);
}

/// Throws nlohmann::json::type_error unless `value` is an array — `what` names it.
inline void RequireArray(const nlohmann::json& value, std::string_view what) {
    if (!value.is_array())
        throw nlohmann::json::type_error::create(302, std::string(what) + " must be a JSON array, not " +
                                                          value.type_name(), &value);
}

}  // namespace rr::JsonRecord

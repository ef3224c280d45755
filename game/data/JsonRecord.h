#pragma once
// How the game's records meet JSON: members go by name, a missing (or null) member keeps the
// record's default, unknown members are ignored, enumerations are their numbers. A member of the
// wrong kind (a number given as text or as true/false, too) is an error that reaches the caller,
// as malformed data should. ReadWithin repairs a number outside its sound range instead, with a
// warning: for stored progress, where the rest of the record is worth keeping.

#include "engine/core/Log.h"
#include "engine/io/JsonNesting.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace rr::JsonRecord {

/// Parses a whole JSON text; throws nlohmann::json::parse_error with the position on bad text, and
/// on text nested deeper than any record goes (before parsing it).
inline nlohmann::json Parse(std::string_view text) {
    if (const auto problem = engine::JsonNestingProblem(text))
        throw nlohmann::json::parse_error::create(101, 0, "the text is " + *problem, nullptr);
    return nlohmann::json::parse(text.begin(), text.end());
}

/// A JSON number as the arithmetic type T, refused (nlohmann::json::out_of_range) when T cannot
/// hold it: integers out of range or with a fraction, floats beyond T's range. The library's own
/// conversion would wrap silently or be undefined behaviour there. `name` is for the message.
template <class T>
T Number(const nlohmann::json& value, const char* name) {
    // The library would read true as 1, and its own type error does not name the member.
    if (!value.is_number())
        throw nlohmann::json::type_error::create(302, std::string("\"") + name + "\" must be a number, not " +
                                                          (value.is_boolean() ? value.dump() : value.type_name()), &value);
    auto refuse = [&] {
        return nlohmann::json::out_of_range::create(406, std::string("\"") + name + "\": " + value.dump() +
                                                             " does not fit the field", &value);
    };
    if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto v = value.template get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw refuse();
            return static_cast<T>(v);
        }
        if (value.is_number_integer()) {
            const auto v = value.template get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                throw refuse();
            return static_cast<T>(v);
        }
        const double v = value.template get<double>();
        if (!(v >= static_cast<double>(std::numeric_limits<T>::min()) &&
              v <= static_cast<double>(std::numeric_limits<T>::max())) ||
            v != std::trunc(v))
            throw refuse();
        return static_cast<T>(v);
    } else {
        const double v = value.template get<double>();
        if (std::isfinite(v) && std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) throw refuse();
        return static_cast<T>(v);
    }
}

/// Reads member `name` of `object` into `field` when present and not null.
template <class T>
void Read(const nlohmann::json& object, const char* name, T& field) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    if constexpr (std::is_enum_v<T>)
        field = static_cast<T>(Number<std::underlying_type_t<T>>(*it, name));
    else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        field = Number<T>(*it, name);
    else {
        try {
            field = it->template get<T>();
        } catch (const nlohmann::json::type_error& e) {
            // The library's message without its "[json.exception.type_error.302] " prefix, which
            // says what was wrong (in a list, of which element) but not where.
            const std::string_view what = e.what();
            const std::size_t text = what.find("] ");
            throw nlohmann::json::type_error::create(
                302, std::string("\"") + name + "\": " + std::string(text == what.npos ? what : what.substr(text + 2)), &*it);
        }
    }
}

/// Read, then a value outside [low, high] is repaired to the nearest bound with a warning naming
/// `record` and the member.
template <class T>
void ReadWithin(const nlohmann::json& object, const char* name, T& field, T low, T high, std::string_view record) {
    Read(object, name, field);
    const T sound = std::clamp(field, low, high);
    if (sound == field) return;
    engine::Log::Warning(fmt::format("{}: \"{}\" is {}, outside {} to {}; it is repaired to {}", record, name, field, low,
                                     high, sound));
    field = sound;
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

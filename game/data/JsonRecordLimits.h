#pragma once
// JsonRecordLimits: reading a record's number member within the range the game can use, for the
// JSON texts that come from outside (the game settings, the catalogues). A value outside it is
// refused like a value the field cannot hold: nlohmann::json::out_of_range naming the member.
// Does not: decide the ranges; each record states its own beside its fields.

#include "game/data/JsonRecord.h"

#include <fmt/format.h>

#include <string>

namespace rr::JsonRecord {

/// A closed range of a member, for RequireWithin.
template <class T>
struct Range {
    T min;
    T max;
};

/// Reads member `name` into `field` (as Read does) and refuses a value outside `range`.
template <class T>
void RequireWithin(const nlohmann::json& object, const char* name, T& field, Range<T> range) {
    T value = field;
    Read(object, name, value);
    if (!(value >= range.min && value <= range.max))
        throw nlohmann::json::out_of_range::create(
            406, fmt::format("\"{}\": {} is outside the usable range {} to {}", name, value, range.min, range.max),
            &object);
    field = value;
}

}  // namespace rr::JsonRecord

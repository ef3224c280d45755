/*
 * Builds the error for a key read as another type than it holds; the Load template calls it once
 * its any_cast has failed.
 */
#include "game/data/MemoryDictionaryStorage.h"

#include "game/core/SingletonSupport.h"

#include <cstdint>

namespace rr {
namespace {

// The kinds the game stores by their plain names; anything else by its class name.
std::string KindName(const std::type_info& type) {
    // type_info names are implementation-defined, and mangled under GCC and Clang, so common kinds
    // get fixed wording.
    if (type == typeid(std::int32_t)) return "32-bit integer";
    if (type == typeid(std::int64_t)) return "64-bit integer";
    if (type == typeid(float)) return "32-bit float";
    if (type == typeid(double)) return "64-bit float";
    if (type == typeid(bool)) return "bool";
    if (type == typeid(std::string)) return "string";
    return detail::SimpleClassName(type.name());
}

}  // namespace

// An int32 read as double reports: holds a 32-bit integer, not a 64-bit float.
void MemoryDictionaryStorage::ThrowTypeError(const std::string& key, const std::type_info& stored,
                                             const std::type_info& asked) {
    throw MemoryStorageTypeError("MemoryStorage key \"" + key + "\" holds a " + KindName(stored) + ", not a " +
                                 KindName(asked));
}

}  // namespace rr

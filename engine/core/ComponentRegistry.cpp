/*
 * Keeps component factories in an ordered map by type name, so typeNames needs no sort and a
 * pointer from Find stays valid while other names are registered.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

void ComponentRegistry::Register(std::string typeName, Factory make) { factories_[std::move(typeName)] = std::move(make); }

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view typeName) const {
    const auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> out;
    for (const auto& entry : factories_) out.push_back(entry.first);
    return out;
}

}  // namespace engine

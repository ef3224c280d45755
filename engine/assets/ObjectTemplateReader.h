#pragma once
// Object templates from JSON: a tree of objects with their components, made with
// GameObject::CreateTemplate so that Instantiate copies it.
//
//   { "name": "Tile", "layer": "InPlatformTrigger", "active": true,
//     "transform": {"position": [0, 0, 2], "euler": [0, 90, 0], "scale": [1, 1, 1]},
//     "components": [{"type": "BoxCollider", "size": [2, 0.2, 2], "isTrigger": true}],
//     "children": [{"name": "Edge", "components": [...], "children": [...]}] }
//
// - every member may be left out: the name defaults to the asset name (the root) or "GameObject",
//   the layer to 0, active to true, the transform to the identity
// - "layer" is a layer number (0 to 31) or a layer name known to Layers
// - "transform" holds local values: position, euler (degrees, applied z, x, y) and scale
// - each component entry names its "type" in the ComponentRegistry; its other members are the
//   component's fields, plus "enabled"
// - a component field may name another object of the tree by its path from the root (see
//   ComponentFields::ReadReference); such references are resolved once the tree is complete
// - a template has at most 4096 objects, each at most 64 components
// - every number is finite and within ±1e6 (ComponentFields.h), and so is every object's place and
//   scale once its parents' transforms are applied
// - an unknown member, component type or layer name, a member of the wrong type or range, or
//   children nested deeper than 64 levels, is an AssetError naming the file and the JSON path; the
//   half-made tree is destroyed (at the end of the frame, like any Destroy)
// Main thread only (it makes objects).

#include "engine/core/GameObject.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry;

/// Makes the template tree `document` describes. `source` names the file in errors.
GameObject& BuildObjectTemplate(const nlohmann::json& document, const std::string& assetName, const std::string& source,
                                const ComponentRegistry& registry);
/// The same from JSON text; text that is not JSON (or nests too deep to parse) is an AssetError
/// naming `source`.
GameObject& BuildObjectTemplateFromText(std::string_view text, const std::string& assetName, const std::string& source,
                                        const ComponentRegistry& registry);
/// The same from a file of at most 16 MB; every error names the file.
GameObject& LoadObjectTemplateFile(const std::filesystem::path& file, const std::string& assetName,
                                   const ComponentRegistry& registry);

}  // namespace engine

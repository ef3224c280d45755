/*
 * Turns a JSON description into a tree of template objects. The entry points form a chain: the
 * file reader hands its text on to be parsed, and the parsed document goes to the function that
 * makes the root. A builder then fills each object and recurses into its children, gathering the
 * objects and their unresolved references as it goes. Only once the tree is complete are
 * references resolved and world placement checked. If any of that fails, the root is destroyed and
 * the caller gets an AssetError.
 */
#include "engine/assets/ObjectTemplateReader.h"

#include "engine/assets/AssetDecoders.h"
#include "engine/core/AssetError.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Layers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Deeper trees are refused: the walks over a tree (building, copying, waking) recurse per level.
constexpr int kMaxDepth = 64;
// Far above the most a shipped object has (a few); with kMaxTemplateObjects it bounds what one
// file can make, which a file of millions of empty entries would otherwise do.
constexpr std::size_t kMaxComponentsPerObject = 64;

// Serves a single template: objects_ and references_ gather over the whole recursion. The source
// name and registry are held by reference, so both must outlive the builder. Call Fill on the root
// first, then references_.ResolveAll, then CheckPlacement.
class TemplateBuilder {
public:
    TemplateBuilder(const std::string& source, const ComponentRegistry& registry) : source_(source), registry_(registry) {}

    // Fills `object` from its JSON members (read through `fields`), then makes its children.
    void Fill(GameObject& object, ComponentFields& fields, int depth = 0) {
        fields.SetReferences(&references_);
        // Added before the children are made, which keeps parents first and makes objects_.size()
        // the running count of the whole tree, root included.
        objects_.emplace_back(&object, fields.pointer());
        ReadLayer(object, fields);
        bool active = true;
        fields.Read("active", active);
        object.SetActive(active);
        if (const json* transform = fields.Member("transform")) ReadTransform(object, *transform, fields.PointerTo("transform"));
        if (const json* components = fields.Member("components")) {
            if (!components->is_array()) fields.Fail("components", "must be a list");
            if (components->size() > kMaxComponentsPerObject)
                fields.Fail("components", "has more than " + std::to_string(kMaxComponentsPerObject) + " components");
            for (std::size_t i = 0; i < components->size(); ++i)
                AddComponent(object, (*components)[i], fields.PointerTo("components") + "/" + std::to_string(i));
        }
        if (const json* children = fields.Member("children")) {
            if (!children->is_array()) fields.Fail("children", "must be a list");
            // The root is depth 0, so an object at depth 64 may exist but may not have children.
            // An empty list there still passes.
            if (depth == kMaxDepth && !children->empty())
                fields.Fail("children", "nest deeper than " + std::to_string(kMaxDepth) + " levels");
            for (std::size_t i = 0; i < children->size(); ++i) {
                // Tested before the child is made, and against the whole tree rather than this
                // list, because each Fill call below adds its own object to objects_.
                if (objects_.size() == kMaxTemplateObjects)
                    fields.Fail("children", "make the template more than " + std::to_string(kMaxTemplateObjects) + " objects");
                ComponentFields childFields((*children)[i], source_, fields.PointerTo("children") + "/" + std::to_string(i));
                std::string name = "GameObject";
                // The name is read here because CreateTemplate needs it. The same childFields then
                // goes to Fill, so "name" already counts as read when Fill rejects unknown
                // members.
                childFields.Read("name", name);
                Fill(GameObject::CreateTemplate(std::move(name), &object.transform()), childFields, depth + 1);
            }
        }
        // Must stay last: a member that no step above has asked for is reported as unknown, so a
        // new member has to be read before this line.
        fields.RejectUnread();
    }

private:
    // Without a "layer" member the object keeps the layer it was created with.
    void ReadLayer(GameObject& object, ComponentFields& fields) {
        const json* layer = fields.Member("layer");
        if (!layer) return;
        int number = -1;
        if (layer->is_string()) {
            number = Layers::NameToLayer(layer->get_ref<const std::string&>());
            if (number < 0) fields.Fail("layer", "no layer is named \"" + layer->get<std::string>() + "\"");
        } else if (layer->is_number_integer()) {
            // Held in 64 bits until the range is checked. Narrowed to a 32-bit int first,
            // 4294967297 would turn into 1 and pass as a valid layer.
            const auto value = layer->get<std::int64_t>();
            if (value < 0 || value >= Layers::kCount) fields.Fail("layer", "must be a layer number from 0 to 31");
            number = static_cast<int>(value);
        } else {
            fields.Fail("layer", "must be a layer name or number");
        }
        object.setLayer(number);
    }

    // Starts from the transform's current values, so a member that is left out keeps its value.
    // Unknown members are refused before anything is set.
    void ReadTransform(GameObject& object, const json& transform, const std::string& pointer) {
        ComponentFields fields(transform, source_, pointer);
        Transform& t = object.transform();
        glm::vec3 position = t.localPosition();
        glm::vec3 euler = t.localEulerAngles();
        glm::vec3 scale = t.localScale();
        fields.Read("position", position);
        fields.Read("euler", euler);
        fields.Read("scale", scale);
        fields.RejectUnread();
        t.setLocalPosition(position);
        // Position and scale are written back even when left out, but rotation is set only when
        // given, so an untouched rotation is not rebuilt from Euler angles.
        if (fields.Has("euler")) t.setLocalEulerAngles(euler);
        t.setLocalScale(scale);
    }

    // Reads "type" and "enabled" itself and leaves the other members to the factory, which shares
    // the same ComponentFields. The final check therefore sees what both have read and must come
    // after the factory call.
    void AddComponent(GameObject& object, const json& entry, const std::string& pointer) {
        ComponentFields fields(entry, source_, pointer);
        // Lets the component's reader record a path to another object, which may not have been
        // made yet. It is looked up later by ResolveAll.
        fields.SetReferences(&references_);
        const json* type = fields.Member("type");
        if (!type) fields.Fail({}, "a component needs a \"type\"");
        if (!type->is_string()) fields.Fail("type", "must be a component type name");
        const std::string& typeName = type->get_ref<const std::string&>();
        const ComponentRegistry::Factory* make = registry_.Find(typeName);
        if (!make) fields.Fail("type", "unknown component type \"" + typeName + "\"");
        bool enabled = true;
        fields.Read("enabled", enabled);
        Component& component = (*make)(object, fields);
        // Applied after the factory has read the fields, as there is no component to set it on
        // before. The value itself was read earlier, so a bad one fails before the component is
        // added.
        component.setEnabled(enabled);
        fields.RejectUnread();
    }

public:
    // Refuses an object that the tree's transforms put beyond what the game can place: each local
    // value is within range, but a deep chain of them can add up or scale past it (to infinity).
    void CheckPlacement() const {
        for (const auto& [object, pointer] : objects_) {
            // Columns 0 to 2 hold the object's axes with their scale, and column 3 its position;
            // the fourth row carries neither and is skipped. Three nested objects each scaled by
            // 1000 pass the check on single values, yet give 1e9 here and are refused.
            const glm::mat4& m = object->transform().localToWorldMatrix();
            for (int column = 0; column < 4; ++column) {
                for (int row = 0; row < 3; ++row) {
                    const float value = m[column][row];
                    if (std::isfinite(value) && std::fabs(value) <= kMaxTemplateNumber) continue;
                    const std::string what = column == 3 ? "places the object further than " : "scales the object by more than ";
                    throw AssetError(source_ + ", at " + pointer + "/transform: " + what +
                                     fmt::format("{} (with its parents' transforms)", kMaxTemplateNumber));
                }
            }
        }
    }

    TemplateReferences references_;

private:
    std::vector<std::pair<GameObject*, std::string>> objects_;  // with their JSON pointers, parents first
    const std::string& source_;
    const ComponentRegistry& registry_;
};

}  // namespace

// The name is read before the root exists, so a failure there leaves nothing to destroy. From the
// root's creation on, the try block covers every step.
GameObject& BuildObjectTemplate(const json& document, const std::string& assetName, const std::string& source,
                                const ComponentRegistry& registry) {
    ComponentFields fields(document, source, "");
    std::string name = assetName;
    fields.Read("name", name);
    GameObject& root = GameObject::CreateTemplate(std::move(name));
    try {
        TemplateBuilder builder(source, registry);
        builder.Fill(root, fields);
        // Waits for the whole tree, since a component may name an object that comes later in the
        // document.
        builder.references_.ResolveAll(root.transform());
        builder.CheckPlacement();
    } catch (const AssetError&) {
        // The children were created under the root's transform, so destroying the root takes the
        // half-made tree with it.
        Destroy(root);
        throw;
    } catch (const std::exception& e) {
        // A component's own reader may fail in its own way; the message still names the file.
        Destroy(root);
        throw AssetError(source + ": " + e.what());
    }
    return root;
}

// Only the parsing is wrapped, because ParseJson is not told the source. BuildObjectTemplate gets
// it as an argument and puts it in its own messages.
GameObject& BuildObjectTemplateFromText(std::string_view text, const std::string& assetName, const std::string& source,
                                        const ComponentRegistry& registry) {
    json document;
    try {
        document = asset_detail::ParseJson(text);
    } catch (const AssetError& e) {
        throw AssetError(source + ": " + e.what());
    }
    return BuildObjectTemplate(document, assetName, source, registry);
}

// The path serves as the source name from here on, so later parsing and building errors name the
// file too.
GameObject& LoadObjectTemplateFile(const std::filesystem::path& file, const std::string& assetName,
                                   const ComponentRegistry& registry) {
    std::string text;
    try {
        text = asset_detail::ReadAssetFile(file, asset_detail::kMaxTextFileBytes);
    } catch (const AssetError& e) {
        throw AssetError(file.string() + ": " + e.what());
    }
    return BuildObjectTemplateFromText(text, assetName, file.string(), registry);
}

}  // namespace engine

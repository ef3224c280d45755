// Any text either builds an object template, through a registry of every component kind the game's
// templates may hold, or is refused with an AssetError; a template that builds is copied once into
// a scene, and every number of the copy (each transform, each component's declared values) is finite.

#include "engine/assets/ObjectTemplateReader.h"
#include "engine/core/AssetError.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/scenes/GameComponents.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool Finite(float v) { return std::isfinite(v); }

template <int N>
bool Finite(const glm::vec<N, float>& v) {
    for (int i = 0; i < N; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Aborts on any declared plain value that is not finite.
class FiniteValues final : public engine::FieldVisitor {
public:
    void Visit(const engine::ReferenceField&) override {}
    void Value(std::string_view, float& v) override { Expect(Finite(v)); }
    void Value(std::string_view, glm::vec2& v) override { Expect(Finite(v)); }
    void Value(std::string_view, glm::vec3& v) override { Expect(Finite(v)); }
    void Range(std::string_view, float& v, float low, float high) override { Expect(Finite(v) && v >= low && v <= high); }
    void Range(std::string_view, std::int32_t& v, std::int32_t low, std::int32_t high) override {
        Expect(v >= low && v <= high);
    }
    void Color(std::string_view, glm::vec4& v) override { Expect(Finite(v)); }
    bool readsValues() const override { return true; }

private:
    static void Expect(bool ok) {
        if (!ok) std::abort();
    }
};

void CheckTree(engine::GameObject& object) {
    const engine::Transform& t = object.transform();
    const glm::quat& q = t.localRotation();
    if (!Finite(t.localPosition()) || !Finite(t.localScale()) || !Finite(glm::vec4(q.x, q.y, q.z, q.w))) std::abort();
    const glm::mat4& world = t.localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        if (!Finite(world[c])) std::abort();
    FiniteValues values;
    for (const auto& component : object.components()) component->Fields(values);
    for (int i = 0; i < t.childCount(); ++i) CheckTree(t.GetChild(i)->gameObject());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);  // components may log about what they lack
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Engine engine;
    engine.scenes().Register("Fuzz", [] {});
    engine.scenes().LoadScene("Fuzz");
    engine::ComponentRegistry registry;
    rr::scenes::RegisterGameComponents(registry);
    engine::GameObject* read = nullptr;
    try {
        read = &engine::BuildObjectTemplateFromText(text, "Fuzzed", "Fuzzed.prefab.json", registry);
    } catch (const engine::AssetError&) {
        return 0;  // refused, naming the file
    }
    CheckTree(*read);
    engine::GameObject& copy = engine::Instantiate(*read);
    CheckTree(copy);
    return 0;
}

// Every component kind the game's templates may hold, copied with references to its own tree: the
// copy must refer into the copy. The references are set through each kind's declared Fields, and
// the whole copy is looked through byte by byte for pointers into the template (what a registration
// sets up, or a declaration that names the wrong member, would leave). A new kind is covered as
// soon as it is registered. References that the scene builders set by code and a class leaves out
// of its declaration are found by the gameplay scene's own test, which looks through a real level.

#include "engine/core/ComponentFields.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/scenes/GameComponents.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ReferenceScan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rr {
namespace {

using engine::GameObject;

// Points every declared reference at a part of the tree that has what it needs: the first part
// (in `parts` order) that takes it. Lists get two items.
class FillReferences final : public engine::FieldVisitor {
public:
    explicit FillReferences(const std::vector<GameObject*>& parts) : parts_(parts) {}
    void Visit(const engine::ReferenceField& field) override {
        if (field.list) field.resize(field.slot, 2);
        for (std::size_t i = 0; i < field.count(field.slot); ++i)
            for (GameObject* part : parts_)
                if (field.setOn(field.slot, i, *part)) break;
    }

private:
    const std::vector<GameObject*>& parts_;
};

// What each declared reference of a component names, in declaration order.
class ReadReferences final : public engine::FieldVisitor {
public:
    struct Seen {
        std::string name;
        engine::FieldUse use;
        std::vector<engine::Object*> targets;
    };
    std::vector<Seen> seen;
    void Visit(const engine::ReferenceField& field) override {
        Seen s{std::string(field.name), field.use, {}};
        for (std::size_t i = 0; i < field.count(field.slot); ++i) s.targets.push_back(field.get(field.slot, i));
        seen.push_back(std::move(s));
    }
};

bool Inside(const engine::Object* object, const GameObject& root) {
    for (const auto* go = dynamic_cast<const GameObject*>(object); go;
         go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
        if (go == &root) return true;
    if (const auto* c = dynamic_cast<const engine::Component*>(object)) return Inside(&c->gameObject(), root);
    return false;
}

class ComponentReferencesTest : public test::EngineTest {
protected:
    ComponentReferencesTest() { scenes::RegisterGameComponents(registry_); }

    // A template with one part per registered kind, each part holding that kind (and whatever its
    // registration adds to the object).
    GameObject& Zoo() {
        GameObject& root = GameObject::CreateTemplate("Zoo");
        const nlohmann::json empty = nlohmann::json::object();
        for (const std::string& kind : registry_.typeNames()) {
            GameObject& part = GameObject::CreateTemplate(kind, &root.transform());
            engine::ComponentFields fields(empty, "test", "");
            (*registry_.Find(kind))(part, fields);
            parts_.push_back(&part);
        }
        parts_.push_back(&root);
        return root;
    }

    engine::ComponentRegistry registry_;
    std::vector<GameObject*> parts_;
};

TEST_F(ComponentReferencesTest, EveryRegisteredKindsCopyRefersIntoTheCopy) {
    GameObject& zoo = Zoo();
    ASSERT_GT(parts_.size(), 40u) << "the game's registry should know every kind its templates hold";
    for (GameObject* part : parts_)
        for (const auto& c : part->components()) {
            FillReferences fill(parts_);
            c->Fields(fill);
        }

    // Copied as a template, so that no hook of the copy runs.
    GameObject& shelf = GameObject::CreateTemplate("Shelf");
    GameObject& copy = engine::Instantiate(zoo, &shelf.transform());
    const std::string stale = test::StalePointers(copy, zoo);
    EXPECT_TRUE(stale.empty()) << "pointers into the template left in the copy:\n" << stale;

    // Declared references name the copies of what the template's named (Kept ones the originals).
    for (std::size_t p = 0; p + 1 < parts_.size(); ++p) {
        const GameObject& from = *parts_[p];
        const GameObject& to = copy.transform().GetChild(static_cast<int>(p))->gameObject();
        ASSERT_EQ(from.name(), to.name());
        for (std::size_t k = 0; k < from.components().size(); ++k) {
            ReadReferences before, after;
            from.components()[k]->Fields(before);
            to.components()[k]->Fields(after);
            ASSERT_EQ(before.seen.size(), after.seen.size());
            for (std::size_t r = 0; r < before.seen.size(); ++r) {
                const auto& b = before.seen[r];
                const auto& a = after.seen[r];
                ASSERT_EQ(b.targets.size(), a.targets.size()) << from.name() << "." << b.name;
                for (std::size_t i = 0; i < b.targets.size(); ++i) {
                    SCOPED_TRACE(from.name() + "." + b.name + "[" + std::to_string(i) + "]");
                    if (!b.targets[i]) {
                        EXPECT_EQ(a.targets[i], nullptr);
                    } else if (b.use == engine::FieldUse::Kept) {
                        EXPECT_EQ(a.targets[i], b.targets[i]);
                    } else {
                        EXPECT_TRUE(Inside(a.targets[i], copy));
                        EXPECT_EQ(a.targets[i]->name(), b.targets[i]->name());
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace rr

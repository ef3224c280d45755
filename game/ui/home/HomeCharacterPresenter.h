#pragma once
// HomeCharacterPresenter: the current character standing on the home screen, dancing random clips
// one after another. Each character's object is made once (from its runner template, with every
// gameplay part switched off but the dance) and kept for when it is chosen again.
// Does not: choose the character (the character screen does) or store the choice.

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Object.h"
#include "game/core/SingletonMono.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace rr {

class CharacterContent;
class PlayerEntity;

class HomeCharacterPresenter : public SingletonMono<HomeCharacterPresenter> {
    RR_COMPONENT(HomeCharacterPresenter)
public:
    HomeCharacterPresenter() = default;
    /// Copies the settings; a copy makes its own characters.
    HomeCharacterPresenter(const HomeCharacterPresenter& other);

    /// Where the character stands; in the presenter's own tree.
    engine::Transform* contentTransform = nullptr;
    /// The dance clips picked from at random.
    std::vector<engine::AnimationClipPtr> listAnimDance;

    /// Shows `character` in place of the one on display (nothing changes when it is the same one).
    void SwapCharacter(std::shared_ptr<const CharacterContent> character);
    /// Plays a random dance clip on `playerEntity`, and another when it ends, while it is shown.
    void PlayRandomAnim(PlayerEntity& playerEntity);

    const CharacterContent* currentCharacter() const { return _currentCharacter.get(); }
    engine::GameObject* currentCharacterModel() const { return _currentCharacterModel.get(); }
    /// The object made for a character ID, or null before it was first shown.
    engine::GameObject* ModelFor(std::int32_t characterID) const;

protected:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    /// The kept object of `character`, made from its runner template on first use; null without one.
    engine::GameObject* ModelOf(const CharacterContent& character);

    std::map<std::int32_t, engine::Ref<engine::GameObject>> _dictCharacters;
    std::shared_ptr<const CharacterContent> _currentCharacter;
    engine::Ref<engine::GameObject> _currentCharacterModel;
};

}  // namespace rr

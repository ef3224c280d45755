/*
 * Shows one character model at a time, from a map of objects keyed by character ID. SwapCharacter
 * finds or makes the model, resets its place, switches its gameplay components off, activates it,
 * starts the dance and then hides the model shown before. The dance is a chain in which the end of
 * each clip calls PlayRandomAnim again, until the character is found inactive. Awake sets this
 * going with the character held in the player data, if there is one.
 */
#include "game/ui/home/HomeCharacterPresenter.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Development.h"
#include "game/core/OpUtils.h"
#include "game/data/CharacterContent.h"
#include "game/data/PlayerData.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerForce.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"

namespace rr {
namespace {

void Disable(engine::Component* component) {
    if (component) component->setEnabled(false);
}

}  // namespace

// The map and the current model are left out: a copy that shared them would move and hide the
// original's objects.
HomeCharacterPresenter::HomeCharacterPresenter(const HomeCharacterPresenter& other)
    : SingletonMono<HomeCharacterPresenter>(other),
      contentTransform(other.contentTransform),
      listAnimDance(other.listAnimDance) {}

// The dance clips are not visited here; the copy constructor is what carries them to a copy.
void HomeCharacterPresenter::Fields(engine::FieldVisitor& v) { v.Reference("contentTransform", contentTransform); }

void HomeCharacterPresenter::Awake() {
    Development::Log("HomeCharacterPresenter Awake");
    auto* playerData = SingletonMono<PlayerData>::Instance();
    if (playerData && playerData->currentCharacter) SwapCharacter(playerData->currentCharacter);
}

engine::GameObject* HomeCharacterPresenter::ModelFor(std::int32_t characterID) const {
    const auto it = _dictCharacters.find(characterID);
    return it == _dictCharacters.end() ? nullptr : it->second.get();
}

engine::GameObject* HomeCharacterPresenter::ModelOf(const CharacterContent& character) {
    // ModelFor also gives null when the kept object is gone, in which case a new one is made and
    // takes over the map entry.
    if (engine::GameObject* kept = ModelFor(character.characterID)) return kept;
    const engine::Ref<engine::GameObject> templ = character.prefab();
    if (!templ) {
        Development::Log("HomeCharacterPresenter: the character's template \"" + character.prefabName + "\" is not loaded",
                         LogType::Error);
        return nullptr;
    }
    engine::GameObject& made = engine::Instantiate(*templ, contentTransform);
    _dictCharacters[character.characterID] = &made;
    return &made;
}

void HomeCharacterPresenter::SwapCharacter(std::shared_ptr<const CharacterContent> character) {
    if (!character) return;
    // Characters are compared by ID, not by pointer. The check on the model lets the same
    // character be built again if its object has been lost.
    if (_currentCharacter && _currentCharacterModel && _currentCharacter->characterID == character->characterID) return;
    engine::GameObject* model = ModelOf(*character);
    // Nothing has been changed yet, so when no model can be made the previous character stays on
    // display.
    if (!model) return;
    model->transform().SetParent(contentTransform, false);
    model->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    model->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f});

    PlayerEntity* entity = model->GetComponent<PlayerEntity>();
    // Done before the model is activated, so the gameplay parts don't start running on the home
    // screen.
    if (entity) {
        Disable(entity->playerController());
        Disable(entity->playerDeath());
        Disable(entity->playerForce());
        Disable(entity->playerSensor());
        Disable(entity->playerWin());
    }
    // Must come before PlayRandomAnim, which does nothing for an inactive character.
    model->SetActive(true);
    if (entity) {
        // A character shown again starts a fresh dance: the chain it had when it was hidden would
        // otherwise go on beside the new one once its clip ends.
        if (PlayerDance* dance = entity->playerDance(); dance && dance->animationComponent)
            for (const auto& state : dance->animationComponent->states()) state->onEnd = nullptr;
        PlayRandomAnim(*entity);
    }

    engine::GameObject* previous = _currentCharacterModel.get();
    if (previous && previous != model) previous->SetActive(false);
    _currentCharacter = std::move(character);
    _currentCharacterModel = model;
}

void HomeCharacterPresenter::PlayRandomAnim(PlayerEntity& playerEntity) {
    // This ends the chain of a hidden character: its clip may still report its end, but no further
    // clip is started.
    if (!playerEntity.gameObject().activeInHierarchy()) {
        Development::Log("Stop play next anim because the char is disabled");
        return;
    }
    PlayerDance* dance = playerEntity.playerDance();
    if (!dance || listAnimDance.empty()) return;
    const engine::AnimationClipPtr& clip = OpUtils::GetRandomElement(listAnimDance);
    // The callback runs when the clip ends, and by then the presenter or the character may be
    // gone, so both are held as references that can be tested.
    const engine::Ref<HomeCharacterPresenter> self(this);
    const engine::Ref<PlayerEntity> entity(&playerEntity);
    dance->PlaySingleAnim(clip, 1.0f, [self, entity] {
        if (self && entity) self->PlayRandomAnim(*entity);
    });
}

}  // namespace rr

#pragma once
// CharacterCell: one character of the selection grid: its avatar, its price until it is owned, and
// the platform under it tinted for the current character. A tap acquires the character if needed
// (PurchaseSystem), and once it is the player's makes it the current character (stored with the
// player record), swaps the character on the home screen and has the grid refresh every cell.
// Every tap reports "select_character" with the outcome.
// Does not: lay itself out (its row does) or persist anything itself (the player data's flush does).

#include "game/core/OwnedConnection.h"
#include "game/data/PurchaseSystem.h"
#include "game/ui/collection/CollectionCellView.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace rr {

class CharacterContent;

class CharacterCell final : public CollectionCellView {
    RR_COMPONENT(CharacterCell)
public:
    /// The 8-bit tint of the current character's platform.
    static inline const glm::vec4 kCurrentTint{1.0f, 1.0f, 200.0f / 255.0f, 1.0f};

    engine::Image* platform = nullptr;   ///< scene data: the image under the avatar
    engine::Image* imgAvatar = nullptr;  ///< scene data
    engine::Text* txtPrice = nullptr;    ///< scene data
    engine::GameObject* goPrice = nullptr;  ///< scene data: the price group
    engine::Image* imgPriceIcon = nullptr;  ///< scene data, optional: the price's gem (a video for a video price)
    engine::Button* button = nullptr;    ///< scene data: the tap on the cell

    const std::shared_ptr<const CharacterContent>& character() const { return _character; }

    /// Takes a CharacterContent (anything else is refused with a warning) and shows it.
    void SetData(const std::any& data) override;
    void RefreshCellView() override;
    void ActionBtnCellClick();

    /// What a tap's purchase outcome does: select on Success or FailAlreadyPurchased, report always.
    static void OnPurchased(const std::shared_ptr<const CharacterContent>& character, PurchaseSystem::PurchaseStatus status);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    std::shared_ptr<const CharacterContent> _character;
    OwnedConnection _click;
};

}  // namespace rr

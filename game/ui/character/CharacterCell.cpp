/*
 * Shows one catalogue character in a grid cell and turns a tap into a purchase request whose
 * outcome selects that character. Data enters through SetData, which keeps a shared pointer and
 * draws from it. RefreshCellView works from that pointer plus the live purchase and player
 * singletons, so it can be repeated whenever ownership or the selection changes. After a tap, the
 * purchase callback updates the home screen and player data first and asks for a redraw second,
 * because the platform tint is read from the player data.
 */
#include "game/ui/character/CharacterCell.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CharacterContent.h"
#include "game/data/PlayerData.h"
#include "game/data/SpriteDatabase.h"
#include "game/services/AnalyticService.h"
#include "game/ui/collection/ICollectionCellView.h"
#include "game/ui/home/HomeCharacterPresenter.h"

#include <string>

namespace rr {

void CharacterCell::Fields(engine::FieldVisitor& v) {
    CollectionCellView::Fields(v);
    v.Reference("platform", platform);
    v.Reference("imgAvatar", imgAvatar);
    v.Reference("txtPrice", txtPrice);
    v.Reference("goPrice", goPrice);
    v.Reference("imgPriceIcon", imgPriceIcon);
    v.Reference("button", button);
}

void CharacterCell::Awake() {
    CollectionCellView::Awake();
    // The handler captures this, so the connection is held in _click and cut in OnDestroy.
    if (button) _click = button->onClick.AddListener([this] { ActionBtnCellClick(); });
}

void CharacterCell::OnDestroy() { _click.Disconnect(); }

void CharacterCell::SetData(const std::any& data) {
    // The pointer form of any_cast yields null on a mismatch instead of throwing, and the type
    // must match exactly: a shared_ptr to non-const CharacterContent is refused too. The second
    // test below catches a matching but null pointer. A refusal leaves the previous _character in
    // place.
    const auto* character = std::any_cast<std::shared_ptr<const CharacterContent>>(&data);
    if (!character || !*character) {
        engine::Log::Warning(std::string(typeName()) + " require data of type CharacterContent");
        return;
    }
    _character = *character;
    RefreshCellView();
}

void CharacterCell::RefreshCellView() {
    if (!_character) return;
    if (imgAvatar) {
        const SpriteDatabase* avatars = SingletonMono<SpriteDatabase>::Instance();
        // Assigned on every refresh, even when the avatar can't be resolved, so a reused cell
        // doesn't keep the picture of its previous character.
        imgAvatar->sprite = avatars && avatars->GetResource(_character->avatarName) ? _character->avatarName : std::string();
    }
    PurchaseSystem* purchases = SingletonMono<PurchaseSystem>::Instance();
    // Without a purchase system the character counts as not owned, and the price stays visible.
    const bool owned = purchases && purchases->HasPurchased(*_character);
    if (goPrice) goPrice->SetActive(!owned);
    // The price in gems; a character that costs a video or nothing says so instead of "0" gems.
    using Model = AContent::PricingModel;
    const Model model = _character->pricingModel;
    if (txtPrice)
        txtPrice->text = model == Model::WatchAdToUnlock ? std::string("Video")
                         : model == Model::Free          ? std::string("Free")
                                                         : std::to_string(static_cast<long long>(_character->price));
    if (imgPriceIcon) {
        // A free character still gets the "Gem" sprite on the next line, but on an inactive
        // object.
        imgPriceIcon->gameObject().SetActive(model != Model::Free);
        imgPriceIcon->sprite = model == Model::WatchAdToUnlock ? "Video" : "Gem";
    }
    if (platform) {
        const PlayerData* data = SingletonMono<PlayerData>::Instance();
        // Compares IDs rather than pointers, so two separate objects for the same character still
        // match.
        const bool current = data && data->currentCharacter && data->currentCharacter->characterID == _character->characterID;
        // White is written back for the others, which clears the tint from the cell that was
        // current before.
        platform->color = current ? kCurrentTint : glm::vec4(1.0f);
    }
}

void CharacterCell::ActionBtnCellClick() {
    if (!_character) return;
    PurchaseSystem* purchases = SingletonMono<PurchaseSystem>::Instance();
    if (!purchases) return;
    // The outcome of a video comes later: the cell may have been recycled or gone by then.
    engine::Ref<CharacterCell> self(*this);
    // Holds on to the tapped character, because SetData may replace _character before the callback
    // runs.
    std::shared_ptr<const CharacterContent> character = _character;
    purchases->PurchaseContent(character, [self, character](PurchaseSystem::PurchaseStatus status, const std::optional<std::string>&) {
        // OnPurchased is static and uses the captured character, so selection and reporting happen
        // even when the cell no longer exists.
        OnPurchased(character, status);
        if (status != PurchaseSystem::PurchaseStatus::Success && status != PurchaseSystem::PurchaseStatus::FailAlreadyPurchased) return;
        if (CharacterCell* cell = self.get()) {
            // Refreshing the whole grid also redraws the formerly current cell; a cell without a
            // grid can redraw only itself.
            if (ICollectionCellView* grid = cell->Delegate())
                grid->OnNeedRefreshAllCells();
            else
                cell->RefreshCellView();
        }
    });
}

void CharacterCell::OnPurchased(const std::shared_ptr<const CharacterContent>& character, PurchaseSystem::PurchaseStatus status) {
    using Status = PurchaseSystem::PurchaseStatus;
    if (status == Status::Success || status == Status::FailAlreadyPurchased) {
        // The home screen and the player data are looked up independently, so the choice is stored
        // even when no home presenter exists.
        if (HomeCharacterPresenter* home = HomeCharacterPresenter::Instance()) home->SwapCharacter(character);
        if (PlayerData* data = SingletonMono<PlayerData>::Instance()) {
            data->currentCharacter = character;
            // Into the record now too, so whatever writes the record next keeps the choice.
            data->playerRecord.currentCharacterID = character->characterID;
        }
    }
    if (AnalyticService* analytics = AnalyticService::Instance())
        analytics->LogEvent("select_character",
                            AnalyticParams{{"CharacterID", character->characterID},
                                           {"Status", std::string(PurchaseSystem::StatusName(status))}},
                            ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

}  // namespace rr

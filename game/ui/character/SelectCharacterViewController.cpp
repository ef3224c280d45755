/*
 * Feeds the character catalogue to a grid and opens or closes the screen through a canvas group
 * controller. The object is both the grid's view delegate and its data source, answering from
 * PlayerData on each call instead of caching. Awake has to build the controller before its final
 * Hide, since Show and Hide do nothing without one. Apart from that, a counter of quick taps
 * toggles developer mode.
 */
#include "game/ui/character/SelectCharacterViewController.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/PlayerData.h"
#include "game/devtools/DeveloperMode.h"
#include "game/ui/collection/CollectionViewController.h"
#include "game/ui/shared/CanvasGroupController.h"

#include <cmath>

namespace rr {

void SelectCharacterViewController::Fields(engine::FieldVisitor& v) {
    v.Reference("canvasGroup", canvasGroup);
    v.Reference("collectionView", collectionView);
    v.Range("numberOfCellsPerRow", numberOfCellsPerRow, 1, 64);
    v.Range("cellViewSize", cellViewSize, 1.0f, 10000.0f);
    v.Reference("btnClose", btnClose);
    v.Reference("btnDebug", btnDebug);
}

void SelectCharacterViewController::Awake() {
    // The first tap counts as 1 whether or not it falls within a second of this, since the count
    // starts at 0.
    _previousBtnDebugClick = engine::Time::unscaledTime();
    _canvasGroupController.value = std::make_shared<CanvasGroupController>(*this);
    // SetDelegates reloads the grid at once, so the grid may call back into this object before
    // Awake has finished.
    if (collectionView) collectionView->SetDelegates(this, this);
    if (btnClose) _close = btnClose->onClick.AddListener([this] { Hide(); });
    if (btnClose) btnClose->cancel = true;  // Escape or pad B closes the screen
    if (btnDebug) _debug = btnDebug->onClick.AddListener([this] { ActionBtnActiveDebugMode(); });
    Hide();
}

void SelectCharacterViewController::OnDestroy() {
    _close.Disconnect();
    _debug.Disconnect();
    // This override replaces the singleton's own OnDestroy, so the base has to be called
    // explicitly.
    SingletonMono<SelectCharacterViewController>::OnDestroy();
}

void SelectCharacterViewController::Show() {
    if (collectionView) collectionView->ReloadData();
    if (_canvasGroupController.value) _canvasGroupController.value->Show(false);
}

void SelectCharacterViewController::Hide() {
    if (_canvasGroupController.value) _canvasGroupController.value->Hide(false);
}

bool SelectCharacterViewController::isShown() const { return canvasGroup && canvasGroup->alpha > 0.0f && canvasGroup->interactable; }

// One size for every index, so a row's largest cell is also cellViewSize.
float SelectCharacterViewController::GetCellViewSize(const CollectionViewController&, int) { return cellViewSize; }

int SelectCharacterViewController::GetNumberOfCells(const CollectionViewController&) {
    PlayerData* data = SingletonMono<PlayerData>::Instance();
    return data ? static_cast<int>(data->listCharacterContent.size()) : 0;
}

int SelectCharacterViewController::GetNumberOfCellsPerRow(const CollectionViewController&) { return numberOfCellsPerRow; }

std::any SelectCharacterViewController::GetData(const CollectionViewController&, int dataIndex) {
    PlayerData* data = SingletonMono<PlayerData>::Instance();
    // The returned std::any holds the list's element type, which CharacterCell::SetData must match
    // exactly.
    if (!data || dataIndex < 0 || dataIndex >= static_cast<int>(data->listCharacterContent.size())) return {};
    return data->listCharacterContent[static_cast<std::size_t>(dataIndex)];
}

void SelectCharacterViewController::ActionBtnActiveDebugMode() {
    const float now = engine::Time::unscaledTime();
    // Less than a whole second since the previous tap carries the count on.
    if (std::floor(now - _previousBtnDebugClick) == 0.0f)
        ++_countBtnDebugClick;
    else
        _countBtnDebugClick = 1;
    _previousBtnDebugClick = now;
    if (_countBtnDebugClick >= kDebugTaps) {
        // Starting over from 0 means another five taps are needed to toggle back.
        _countBtnDebugClick = 0;
        DeveloperMode::Toggle();
    }
}

}  // namespace rr

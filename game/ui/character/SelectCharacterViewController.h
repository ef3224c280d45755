#pragma once
// SelectCharacterViewController: the character selection screen: a grid of the character catalogue
// (CollectionViewController, numberOfCellsPerRow cells of cellViewSize a row) over the home screen,
// shown by the home header's character button and hidden by its close button; it hides itself when
// made. A hidden developer button, tapped five times in a row (each tap within a second of the one
// before), switches the developer frame-rate meter (CheckFPS) on or off.
// Does not: buy or swap characters (its cells do, CharacterCell).

#include "game/core/OwnedConnection.h"
#include "game/core/SingletonMono.h"
#include "game/ui/collection/FreshOnCopy.h"
#include "game/ui/collection/ICollectionDataSource.h"
#include "game/ui/collection/ICollectionViewDelegate.h"
#include "game/ui/shared/ICanvasGroupDelegate.h"

#include <cstdint>
#include <memory>

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace rr {

class CanvasGroupController;
class CollectionViewController;

class SelectCharacterViewController : public SingletonMono<SelectCharacterViewController>,
                                      public ICollectionViewDelegate,
                                      public ICollectionDataSource,
                                      public ICanvasGroupDelegate {
    RR_COMPONENT(SelectCharacterViewController)
public:
    /// Taps of the developer button in a row that switch the meter.
    static constexpr std::int32_t kDebugTaps = 5;

    engine::CanvasGroup* canvasGroup = nullptr;               ///< scene data
    CollectionViewController* collectionView = nullptr;       ///< scene data
    std::int32_t numberOfCellsPerRow = 4;                     ///< scene data
    float cellViewSize = 300.0f;                              ///< scene data
    engine::Button* btnClose = nullptr;                       ///< scene data: calls Hide
    engine::Button* btnDebug = nullptr;                       ///< scene data: the hidden developer button

    /// Shows the screen at once (the grid reloaded: ownership and the current character may have
    /// changed since it was last open).
    void Show();
    /// Hides the screen at once.
    void Hide();
    bool isShown() const;

    float GetCellViewSize(const CollectionViewController& collectionView, int cellIndex) override;
    int GetNumberOfCells(const CollectionViewController& collectionView) override;
    int GetNumberOfCellsPerRow(const CollectionViewController& collectionView) override;
    /// The catalogue's character `dataIndex`, empty outside the catalogue.
    std::any GetData(const CollectionViewController& collectionView, int dataIndex) override;
    engine::CanvasGroup* GetTargetCanvasGroup() override { return canvasGroup; }

    /// One tap of the hidden developer button.
    void ActionBtnActiveDebugMode();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    FreshOnCopy<std::shared_ptr<CanvasGroupController>> _canvasGroupController;
    std::int32_t _countBtnDebugClick = 0;
    float _previousBtnDebugClick = 0.0f;  ///< unscaled time of the last developer tap (creation at first)
    OwnedConnection _close;
    OwnedConnection _debug;
};

}  // namespace rr

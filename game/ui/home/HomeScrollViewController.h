#pragma once
// HomeScrollViewController: the home list's data source: the header first, then one cell per
// song of PlayerData::listSongPlayData in catalogue order. Each cell is as tall as its template's
// rectangle; views come from the list (recycled per template) and are redrawn before they are
// handed over. It hooks itself to the list when it wakes and unhooks when it goes.
// The header's view keeps the template's name; song views are named by their cell ("SongCell3").
// It passes the header's shop button on as OnShopClicked, whichever view shows the header.
// Does not: rebuild the list after a purchase (a bought song starts the level at once).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/IScrollListDataSource.h"
#include "game/core/OwnedConnection.h"

namespace engine {
class ScrollList;
}

namespace rr {

class HomeHeaderCellView;
class HomeSongCellView;

class HomeScrollViewController final : public engine::Component, public engine::IScrollListDataSource {
    RR_COMPONENT(HomeScrollViewController)
public:
    engine::Ref<engine::ScrollList> scrollList;
    engine::Ref<HomeHeaderCellView> headerTemplate;
    engine::Ref<HomeSongCellView> songTemplate;

    /// The shown header's shop button was tapped.
    engine::Event<> OnShopClicked;

    int NumberOfCells(const engine::ScrollList& list) override;
    float CellSize(const engine::ScrollList& list, int index) override;
    engine::GameObject& CellView(engine::ScrollList& list, int index) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    OwnedConnection _headerShop;
};

}  // namespace rr

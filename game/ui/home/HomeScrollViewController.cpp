/*
 * Feeds the home list: it reports how many cells there are and how tall they are, and fills a
 * dequeued view whenever the list asks for one. Index 0 is the header and index n shows song n -
 * 1. The songs are read from PlayerData on each request, so no copy of them is kept here.
 */
#include "game/ui/home/HomeScrollViewController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/ui/home/HomeHeaderCellView.h"
#include "game/ui/home/HomeSongCellView.h"

#include <stdexcept>
#include <string>

namespace rr {
namespace {

// A missing template, or one without a RectTransform, counts as height 0.
float HeightOf(const engine::Component* cellTemplate) {
    const auto* rect = cellTemplate ? cellTemplate->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->rect().size().y : 0.0f;
}

const std::vector<std::shared_ptr<SongPlayData>>* Songs() {
    const PlayerData* playerData = SingletonMono<PlayerData>::Instance();
    return playerData ? &playerData->listSongPlayData : nullptr;
}

}  // namespace

void HomeScrollViewController::Fields(engine::FieldVisitor& v) {
    v.Reference("scrollList", scrollList);
    v.Reference("headerTemplate", headerTemplate);
    v.Reference("songTemplate", songTemplate);
}

void HomeScrollViewController::Awake() {
    if (scrollList) scrollList->SetDataSource(this);
}

void HomeScrollViewController::OnDestroy() {
    _headerShop.Disconnect();
    // Clears the source only if it is still this controller, so one that has since taken over the
    // list stays in place.
    if (scrollList && scrollList->dataSource() == this) scrollList->SetDataSource(nullptr);
}

int HomeScrollViewController::NumberOfCells(const engine::ScrollList&) {
    const auto* songs = Songs();
    // Five songs give six cells; with no PlayerData the header stands alone.
    return 1 + (songs ? static_cast<int>(songs->size()) : 0);
}

float HomeScrollViewController::CellSize(const engine::ScrollList&, int index) {
    return index == 0 ? HeightOf(headerTemplate.get()) : HeightOf(songTemplate.get());
}

engine::GameObject& HomeScrollViewController::CellView(engine::ScrollList& list, int index) {
    if (!headerTemplate || !songTemplate) throw std::logic_error("the home list has no cell templates");
    if (index == 0) {
        engine::GameObject& view = list.DequeueView(headerTemplate->gameObject());
        view.assignName(headerTemplate->gameObject().name());
        auto* header = view.GetComponent<HomeHeaderCellView>();
        header->RefreshCellView();
        // The listener captures this, so the connection is kept in _headerShop and dropped in
        // OnDestroy.
        _headerShop = header->OnShopClicked.AddListener([this] { OnShopClicked.Invoke(); });
        return view;
    }
    engine::GameObject& view = list.DequeueView(songTemplate->gameObject());
    // Named by the cell it shows, so that each can be found by its path ("Content/SongCell3").
    view.setName(songTemplate->gameObject().name() + std::to_string(index));
    auto* cell = view.GetComponent<HomeSongCellView>();
    const auto* songs = Songs();
    // Cell 1 shows song 0. The bounds check below gives the cell a null song if the catalogue no
    // longer reaches this index.
    const auto song = static_cast<std::size_t>(index - 1);
    cell->songPlayedData = songs && song < songs->size() ? (*songs)[song] : nullptr;
    // Comes after songPlayedData is set, since the refresh draws from that field.
    cell->RefreshCellView();
    return view;
}

}  // namespace rr

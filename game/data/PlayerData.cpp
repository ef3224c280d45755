#include "game/data/PlayerData.h"

#include "engine/core/Log.h"
#include "game/app/FirebaseFetcher.h"
#include "game/core/Print.h"
#include "game/core/SingletonMono.h"
#include "game/data/BuiltInOrRemoteJson.h"
#include "game/data/ContentCatalogue.h"
#include "game/data/PurchaseSystem.h"

#include <fmt/format.h>

#include <stdexcept>

namespace rr {
namespace {

std::vector<SongContent> ReadSongList(std::string_view text) {
    std::vector<SongContent> songs = ContentCatalogue::ReadSongs(text);
    // Every later step needs a current song.
    if (songs.empty()) throw std::invalid_argument("The song list holds no song");
    return songs;
}

std::vector<CharacterContent> ReadCharacterList(std::string_view text) {
    std::vector<CharacterContent> characters = ContentCatalogue::ReadCharacters(text);
    // A level needs a current character to run with.
    if (characters.empty()) throw std::invalid_argument("The character list holds no character");
    return characters;
}

}  // namespace

void PlayerData::DoStuff(OnCompleted onCompleted) {
    LoadSongs();
    LoadCharacters();
    currentSongRecord();
    Print::Log("Current Song = " + currentSongPlayData->songContent->assetName);
    onCompleted(*this);
}

void PlayerData::LoadSongs() {
    static constexpr JsonSource kSource{FirebaseFetcher::kSongListRemoteConfigKey, "SongListJson",
                                        "Load Song List JSON from Firebase: ", "Load Song List JSON default: "};
    std::vector<SongContent> songs = ReadBuiltInOrRemote<std::vector<SongContent>>(kSource, ReadSongList);

    playerRecord = PlayerRecord::LoadFromPlayerPrefs();
    _recordLoaded = true;
    listSongPlayData.clear();
    currentSongPlayData = nullptr;
    for (SongContent& entry : songs) {
        auto song = std::make_shared<const SongContent>(std::move(entry));
        if (!playerRecord.songRecords.count(song->songID)) {
            SongRecord record;
            record.songID = song->songID;
            playerRecord.songRecords[song->songID] = record;
        }
        auto playData = std::make_shared<SongPlayData>(song);
        listSongPlayData.push_back(playData);
        if (song->songID == playerRecord.currentSongID) currentSongPlayData = playData;
        if (song->pricingModel == AContent::PricingModel::Free && !playerRecord.purchasedContents.count(song->GetContentID()))
            SingletonMono<PurchaseSystem>::Instance()->PurchaseContent(song, {});
    }
    if (!currentSongPlayData) {
        currentSongPlayData = listSongPlayData.front();
        playerRecord.currentSongID = currentSongPlayData->songContent->songID;
    }
}

void PlayerData::LoadCharacters() {
    static constexpr JsonSource kSource{FirebaseFetcher::kCharListRemoveConfigKey, "CharListJson",
                                        "Load Char List JSON from Firebase: ", "Load Char List JSON default: "};
    std::vector<CharacterContent> characters = ReadBuiltInOrRemote<std::vector<CharacterContent>>(kSource, ReadCharacterList);
    listCharacterContent.clear();
    for (CharacterContent& c : characters) listCharacterContent.push_back(std::make_shared<const CharacterContent>(std::move(c)));
    currentCharacter = nullptr;
    for (const auto& c : listCharacterContent) {
        if (c->characterID == playerRecord.currentCharacterID) {
            currentCharacter = c;
            break;
        }
    }
    // As with songs: a character that left the catalogue (or never was in it) gives way to the
    // first one, and the record saved next carries it.
    if (!currentCharacter) {
        currentCharacter = listCharacterContent.front();
        engine::Log::Warning(fmt::format("The player record's current character {} is not in the character list; the "
                                         "first character, {}, becomes current",
                                         playerRecord.currentCharacterID, currentCharacter->characterID));
        playerRecord.currentCharacterID = currentCharacter->characterID;
    }
}

SongRecord* PlayerData::currentSongRecord() {
    if (!currentSongPlayData) return nullptr;
    SongRecord& record = playerRecord.songRecords[currentSongPlayData->songContent->songID];
    devCurrentSongRecord = record;
    return &record;
}

void PlayerData::SaveAllPlayerPrefs() {
    // Before the loading step has read the stored record there is nothing of ours to write, and
    // writing the blank record would replace the player's progress.
    if (!_recordLoaded) return;
    // Without a current song or character the record keeps the IDs it has.
    if (currentSongPlayData) playerRecord.currentSongID = currentSongPlayData->songContent->songID;
    if (currentCharacter) playerRecord.currentCharacterID = currentCharacter->characterID;
    PlayerRecord::SaveToPlayerPrefs(playerRecord);
}

}  // namespace rr

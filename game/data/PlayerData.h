#pragma once
// PlayerData: the player record at run time. As a loading step it reads the song and character
// catalogues (remote "song_list" / "char_list", else the shipped "SongListJson" / "CharListJson"),
// loads or makes the record, lists the playable songs with their map settings, makes free songs
// owned, and resolves the current song and character (the first of its catalogue when the record's
// is not there: a level needs both). Just before every flush it writes the
// record back (the chosen song and character included).
// It needs the JSON files, the remote configuration, the map settings and the game settings
// loaded first; the loading order sees to that.
// One instance per run, reached through SingletonMono and kept across scene switches.

#include "game/app/IDependency.h"
#include "game/data/AMonoContainsPlayerPrefsData.h"
#include "game/data/CharacterContent.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SongPlayData.h"

#include <memory>
#include <optional>
#include <vector>

namespace rr {

class PlayerData : public AMonoContainsPlayerPrefsData, public IDependency {
    RR_COMPONENT(PlayerData)

public:
    PlayerRecord playerRecord;
    /// The song the next level plays (also set by the home song list).
    std::shared_ptr<SongPlayData> currentSongPlayData;
    /// The chosen character (also set by the character screen); the first catalogue character when
    /// none carries the record's character ID.
    std::shared_ptr<const CharacterContent> currentCharacter;
    /// One per catalogue song, in catalogue order.
    std::vector<std::shared_ptr<SongPlayData>> listSongPlayData;
    /// The character catalogue, in order.
    std::vector<std::shared_ptr<const CharacterContent>> listCharacterContent;

    /// The loading step; onCompleted(*this) at its end. A catalogue that cannot be read, or is
    /// empty, stops it.
    void DoStuff(OnCompleted onCompleted) override;

    /// The record of the current song; null while there is no current song.
    SongRecord* currentSongRecord();

    /// Copies the current song and character IDs into the record and stores it. Nothing until
    /// DoStuff has loaded the record.
    void SaveAllPlayerPrefs() override;

private:
    void LoadSongs();
    void LoadCharacters();

    bool _recordLoaded = false;
    std::optional<SongRecord> devCurrentSongRecord;  ///< last value of currentSongRecord, for inspection
};

}  // namespace rr

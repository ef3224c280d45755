/*
 * Loads songs into a TextSongData component and looks it up through the singleton accessors. A
 * successful LoadSong replaces the whole note list, while a SongFormatError leaves the earlier
 * list in place. Each test creates its own component in the engine fixture's scene.
 */
#include "game/song/SongFormatError.h"
#include "game/song/TextSongData.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SongText.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::NoteLine;
using test::SongText;

class TextSongDataTest : public test::EngineTest {};

TEST_F(TextSongDataTest, LoadReplacesTheListAndAnErrorKeepsThePreviousOne) {
    auto& song = engine::GameObject::Create("Song").AddComponent<TextSongData>();
    EXPECT_TRUE(song.LoadSong(SongText({NoteLine(0, 1), NoteLine(1, 2)})));
    ASSERT_EQ(song.notes.size(), 2u);
    EXPECT_TRUE(song.LoadSong(SongText({NoteLine(7, 3)})));
    ASSERT_EQ(song.notes.size(), 1u);
    EXPECT_EQ(song.notes[0].id, 7);

    // The bad line comes last: the notes before it must not reach the list either.
    EXPECT_THROW(song.LoadSong(SongText({NoteLine(8, 1), NoteLine(9, 2, {{9, "X"}})})), SongFormatError);
    ASSERT_EQ(song.notes.size(), 1u);
    EXPECT_EQ(song.notes[0].id, 7);

    // A song without notes is not an error: the load succeeds and empties the list.
    EXPECT_TRUE(song.LoadSong("header only"));
    EXPECT_TRUE(song.notes.empty());
}

TEST_F(TextSongDataTest, TheSceneHoldsOneReachedThroughTheAccessor) {
    auto& song = engine::GameObject::Create("Song").AddComponent<TextSongData>();
    // The base and the derived accessor must both give this same object.
    EXPECT_EQ(SongData::Instance(), &song);
    EXPECT_EQ(TextSongData::Instance(), &song);
}

}  // namespace
}  // namespace rr

// The preference store: values of three kinds by key, kept on disk only by Flush, and a file that
// cannot be read set aside rather than lost.

#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::PreferenceStore;
using engine::PrefKind;
using rr::test::RunUnprivileged;
using rr::test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Exercises PreferenceStore against real files in a temporary folder. Values go in through the
// setters, reach the disk through Flush, and are read back by a second store opened on the same
// folder, so that a check on the reopened store proves what the file holds and not what memory
// holds. The helpers below go round the store to plant or inspect raw bytes. One parameterised
// test feeds the store a table of bad files and expects each to be renamed, logged once and
// replaced by an empty store. The last tests cover folders without write permission, a store
// without a folder and the engine's own store.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so it is closed at the end of the statement and the bytes are on file
// before the next store opens it. Opening truncates, so a second call on the same path replaces
// the text. Binary mode keeps line breaks and odd bytes as given.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The files of a folder, by name.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order; sorting lets callers compare with
    // ElementsAre.
    std::sort(names.begin(), names.end());
    return names;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Loads the file anew on every call and shares nothing with a store the test still holds, so
    // it shows just what has been flushed.
    PreferenceStore Reopen() const { return PreferenceStore(folder_.path()); }
    std::filesystem::path file() const { return folder_.path() / PreferenceStore::kFileName; }

    // GoogleTest builds a new fixture for each test, so no preference file carries over from one
    // test to the next.
    TempFolder folder_{"prefs"};
};

TEST_F(PreferenceStoreTest, EveryKindOfValueRoundTripsThroughTheFileBitForBit) {
    // The explicit length 10 keeps the bytes after the embedded nul; built from the bare literal,
    // the string would end at "nul". The last entry holds bytes that are not valid UTF-8, which a
    // JSON string cannot carry as they are, so the store has to write them some other way.
    const std::vector<std::string> strings = {
        "", "plain", "{\"gems\":100,\"songs\":[1,2]}", "line\nbreak\ttab \"quoted\" \\ back",
        "Grüße, ✓, 🎵", std::string("nul\0inside", 10), "\xff\xfe not UTF-8 \xc3\x28",
    };
    const std::vector<std::int32_t> ints = {0, -1, 7, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // Values that a careless text form would lose: the sign of minus zero, the smallest denormal,
    // the infinities and NaN, for which JSON has no number. 16777217 is 2^24 + 1, one past the run
    // of integers a float holds exactly, so the literal itself is already rounded to 16777216, and
    // that is what must come back.
    const std::vector<float> floats = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, -12.5f, 16777217.0f,
                                       std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    {
        PreferenceStore store(folder_.path());
        for (std::size_t i = 0; i < strings.size(); ++i) store.SetString("s" + std::to_string(i), strings[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        // Keys need the same care as values: this one is not valid UTF-8 either.
        store.SetInt("key \xff not UTF-8", 42);
        ASSERT_TRUE(store.Flush().ok());
    }
    const PreferenceStore store = Reopen();
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store.KindOf("s" + std::to_string(i)), PrefKind::String);
        // The default differs from every stored string. With "" as the default, a lost entry could
        // pass for the stored empty string.
        EXPECT_EQ(store.GetString("s" + std::to_string(i), "absent"), strings[i]) << "string " << i;
    }
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("i" + std::to_string(i), 99), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float read = store.GetFloat("f" + std::to_string(i), 99.0f);
        // Compares bits, since == would fail for NaN, which equals nothing, and would accept 0.0f
        // where -0.0f was stored.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << floats[i] << " read back as " << read;
    }
    EXPECT_EQ(store.GetInt("key \xff not UTF-8"), 42);
    // 7 strings, 5 ints, 13 floats and the one odd key make 26: nothing was dropped, merged or
    // added on the way.
    EXPECT_EQ(store.keys().size(), strings.size() + ints.size() + floats.size() + 1);
}

// Pins the text layout, which a round trip alone would not: writer and reader could change
// together and still agree, while files already on players' disks would stop loading.
TEST_F(PreferenceStoreTest, TheFileIsReadableJsonWithOneEntryPerKey) {
    PreferenceStore store(folder_.path());
    store.SetInt("kPlayCount", 3);
    store.SetFloat("total_time", 0.1f);
    store.SetString("PlayerData", "{\"gems\":100}");
    ASSERT_TRUE(store.Flush());
    const std::string text = ReadFile(file());
    EXPECT_THAT(text, HasSubstr(R"("key": "kPlayCount")"));
    EXPECT_THAT(text, HasSubstr(R"("int": 3)"));
    // Floats are written as quoted text, in a short form that reads back to the same float.
    // Widened to double, 0.1f would print as 0.10000000149011612.
    EXPECT_THAT(text, HasSubstr(R"("float": "0.1")"));
    // In a raw string the backslashes are literal, so this looks for the escaped quotes as they
    // stand in the file.
    EXPECT_THAT(text, HasSubstr(R"("string": "{\"gems\":100}")"));
}

TEST_F(PreferenceStoreTest, KindsTellATypedReadOfAnotherKindFromAnAbsentKey) {
    PreferenceStore store(folder_.path());
    store.SetString("name", "Runner");
    store.SetInt("count", 5);
    store.SetFloat("seconds", 2.5f);

    EXPECT_EQ(store.KindOf("name"), PrefKind::String);
    EXPECT_EQ(store.KindOf("count"), PrefKind::Int);
    EXPECT_EQ(store.KindOf("seconds"), PrefKind::Float);
    EXPECT_EQ(store.KindOf("missing"), PrefKind::None);
    EXPECT_TRUE(store.HasKey("count"));
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(store.HasKey("Count")) << "keys are case-sensitive";

    // A typed read of another kind gives the default, like an absent key; no conversion.
    EXPECT_EQ(store.GetInt("name", 7), 7);
    // The stored 2.5 is not cut down to 2: the kind must match exactly, even between the two
    // number kinds.
    EXPECT_EQ(store.GetInt("seconds", 7), 7);
    EXPECT_EQ(store.GetFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("count", "default"), "default");
    EXPECT_EQ(store.GetInt("missing", 7), 7);

    // Setting another kind replaces the value and its kind.
    store.SetInt("name", 11);
    EXPECT_EQ(store.KindOf("name"), PrefKind::Int);
    // A key holds one value, whatever its kind: setting the int removed the string, so the string
    // read falls back to its default.
    EXPECT_EQ(store.GetString("name", "gone"), "gone");
    EXPECT_EQ(store.GetInt("name"), 11);
}

TEST_F(PreferenceStoreTest, NothingReachesTheDiskBeforeFlush) {
    {
        // The inner scope destroys the store with a change pending. The checks after it show that
        // destruction does not save: a caller who wants the value kept must call Flush.
        PreferenceStore store(folder_.path());
        store.SetInt("kPlayCount", 1);
        EXPECT_TRUE(store.hasUnflushedChanges());
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_FALSE(Reopen().HasKey("kPlayCount"));

    {
        PreferenceStore store(folder_.path());
        store.SetInt("kPlayCount", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.hasUnflushedChanges());
        // Changes made after a flush are pending again and die with this store, so the file keeps
        // 1 and never learns of "later".
        store.SetInt("kPlayCount", 2);
        store.SetString("later", "not flushed");
    }
    PreferenceStore store = Reopen();
    EXPECT_EQ(store.GetInt("kPlayCount"), 1);
    EXPECT_FALSE(store.HasKey("later"));

    // Deletions too wait for a flush.
    EXPECT_TRUE(store.DeleteKey("kPlayCount"));
    // The result tells whether there was something to delete, so the second call on the same key
    // returns false.
    EXPECT_FALSE(store.DeleteKey("kPlayCount"));
    // The deletion exists only in memory so far; a store opened now still finds the old value on
    // disk.
    EXPECT_EQ(Reopen().GetInt("kPlayCount"), 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(Reopen().HasKey("kPlayCount"));

    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();
    EXPECT_THAT(store.keys(), IsEmpty());
    // DeleteAll emptied the store in memory while the file still lists both keys. Only the flush
    // below writes the empty set.
    EXPECT_THAT(Reopen().keys(), ElementsAre("a", "b"));
    ASSERT_TRUE(store.Flush());
    EXPECT_THAT(Reopen().keys(), IsEmpty());
    // Several flushes have run by now, and the folder holds the one final file.
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("prefs.json")) << "no temporary file is left behind";
}

TEST_F(PreferenceStoreTest, FlushMakesAMissingFolderAndALeftoverTemporaryFileIsNeverRead) {
    // Neither "a" nor "b" exists yet, so the flush has to create both levels.
    const auto nested = folder_.path() / "a" / "b";
    WriteFile(folder_.path() / "stray", "");
    PreferenceStore store(nested);
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(nested).GetInt("x"), 1);

    // A crash during a flush leaves its temporary file; the store reads the last flushed file only.
    WriteFile(nested / "prefs.json.tmp-4242-0", "{half a fi");
    // Capture starts before the store opens, because loading happens in the constructor. No line
    // at all is expected: a leftover is not an error and is not reported.
    engine::LogCapture log;
    EXPECT_EQ(PreferenceStore(nested).GetInt("x"), 1);
    EXPECT_THAT(log.lines(), IsEmpty());
}

// One way of spoiling the preference file, with the words the log must give for it. To add a case,
// add a row to kUnreadable; the test body needs no change.
struct UnreadableCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    // Gets the full path of the preference file, where nothing exists yet, and puts the bad thing
    // there. It need not be a file: some rows make a folder, a pipe or a link.
    std::function<void(const std::filesystem::path& file)> make;
    const char* reason;  // part of the logged error
    // GoogleTest finds this by argument lookup and prints the case by its name instead of dumping
    // the struct's bytes.
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

// Reuses the fixture's folder and helpers and adds GetParam, which the plain fixture lacks.
class UnreadableFile : public PreferenceStoreTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsMovedAsideAndKeptAndTheStoreStartsEmpty) {
    const UnreadableCase& c = GetParam();
    c.make(file());
    // Only a regular file is read. Opening the pipe would wait for a writer, and reading the
    // endless device would never finish. Those rows, the folder and the empty file leave this "",
    // and the comparison of contents below is skipped for them.
    const std::string before = std::filesystem::is_regular_file(file()) ? ReadFile(file()) : "";

    engine::LogCapture log;
    PreferenceStore store(folder_.path());
    EXPECT_THAT(store.keys(), IsEmpty());
    const std::filesystem::path aside = store.setAsideFile();
    // Fatal, because the checks below need a real path.
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), folder_.path());
    EXPECT_THAT(aside.filename().string(), ::testing::StartsWith("prefs.json.unreadable-"));
    EXPECT_FALSE(std::filesystem::exists(file()));
    if (!before.empty()) {
        EXPECT_EQ(ReadFile(aside), before) << "the unreadable file is kept as it was";
    }
    EXPECT_TRUE(std::filesystem::exists(aside));

    const auto errors = log.texts(engine::LogLevel::Error);
    // Exactly one error, and a fatal check since errors[0] is read next. That line must name the
    // original path, the new path and the cause, so that a player's file can be found again.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(file().string()));
    EXPECT_THAT(errors[0], HasSubstr(aside.string()));
    EXPECT_THAT(errors[0], HasSubstr(c.reason));

    // The store goes on: a flush writes a fresh file beside the kept one.
    store.SetInt("kPlayCount", 1);
    // The original name is free after the move, so the flush can create a plain file there even
    // where a folder or a pipe stood before.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Reopen().GetInt("kPlayCount"), 1);
    EXPECT_TRUE(std::filesystem::exists(aside));
}

// Each row breaks one rule of loading, and its last field is the fragment of the message that
// tells the rule. Numbers sit just past a limit where there is one: 2147483648 is one more than
// the largest 32-bit int. The rows that write entries beside a valid version reach the checks on
// entries, while the first ones fail at parsing.
const UnreadableCase kUnreadable[] = {
    {"Garbage", [](const auto& f) { WriteFile(f, "\x01\x02 definitely not json"); }, "not JSON"},
    {"CutShort", [](const auto& f) { WriteFile(f, R"({"version": 1, "values": [{"key": "a", "int": 1)"); }, "not JSON"},
    {"Empty", [](const auto& f) { WriteFile(f, ""); }, "not JSON"},
    {"NotAnObject", [](const auto& f) { WriteFile(f, "[1, 2]"); }, "not a JSON object"},
    {"OtherVersion", [](const auto& f) { WriteFile(f, R"({"version": 2, "values": []})"); }, "version"},
    {"IntTooLarge", [](const auto& f) { WriteFile(f, R"({"version": 1, "values": [{"key": "a", "int": 2147483648}]})"); },
     "32 bits"},
    {"TwoKinds", [](const auto& f) { WriteFile(f, R"({"version": 1, "values": [{"key": "a", "int": 1, "float": "1"}]})"); },
     "exactly one"},
    {"RepeatedKey",
     [](const auto& f) { WriteFile(f, R"({"version": 1, "values": [{"key": "a", "int": 1}, {"key": "a", "int": 2}]})"); },
     "repeats a key"},
    {"BadFloatText", [](const auto& f) { WriteFile(f, R"({"version": 1, "values": [{"key": "a", "float": "1.5x"}]})"); },
     "not a number"},
    {"BadHex", [](const auto& f) { WriteFile(f, R"({"version": 1, "values": [{"keyHex": "zz", "int": 1}]})"); }, "hex"},
    {"AFolder", [](const auto& f) { std::filesystem::create_directory(f); }, "folder"},
    // JSON allows it, no double holds it: the parser's range error is a bad file too.
    {"HugeNumber", [](const auto& f) { WriteFile(f, R"({"version": 1e400, "values": []})"); }, "not JSON"},
    {"NestedTooDeep",
     [](const auto& f) { WriteFile(f, R"({"version": 1, "values": [], "x": )" + std::string(100, '[') + std::string(100, ']') + "}"); },
     "nested more than 64 levels deep"},
    {"OverTheSizeLimit",
     [](const auto& f) {
         // resize_file needs an existing file, so a small one is written first and then stretched.
         WriteFile(f, "{}");
         // One byte over, the smallest size that must be refused.
         std::filesystem::resize_file(f, PreferenceStore::kMaxFileBytes + 1);  // sparse: no 16 MB written
     },
     "larger than the limit of 16 MB"},
    {"APipe", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "not a plain file"},  // no writer: would wait
    {"ALinkToAnEndlessDevice", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }, "not a plain file"},
};

// Turns each row into a test of its own, such as
// Cases/UnreadableFile.IsMovedAsideAndKeptAndTheStoreStartsEmpty/Garbage, so one bad row fails
// alone and can be run by name.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, TwoUnreadableFilesInOneSecondAreBothKept) {
    WriteFile(file(), "first");
    engine::LogCapture log;
    // Opening moves the bad file away, which frees the name for the second one. Both are set aside
    // in quick succession, so a name made from the time alone could repeat, and a rename onto it
    // would destroy the first file.
    const PreferenceStore first(folder_.path());
    WriteFile(file(), "second");
    const PreferenceStore second(folder_.path());
    ASSERT_NE(first.setAsideFile(), second.setAsideFile());
    EXPECT_EQ(ReadFile(first.setAsideFile()), "first");
    EXPECT_EQ(ReadFile(second.setAsideFile()), "second");
}

TEST_F(PreferenceStoreTest, AHandWrittenFloatNumberIsAccepted) {
    // The store itself writes floats as text, but a person editing the file would put a bare
    // number. 2.25 is exact in binary, so plain equality is enough below.
    WriteFile(file(), R"({"version": 1, "values": [{"key": "speed", "float": 2.25}, {"key": "n", "int": -4}]})");
    const PreferenceStore store = Reopen();
    EXPECT_EQ(store.GetFloat("speed"), 2.25f);
    EXPECT_EQ(store.GetInt("n"), -4);
}

TEST_F(PreferenceStoreTest, AReadOnlyFolderGivesAFlushErrorAndKeepsTheLastFlushedFile) {
    {
        PreferenceStore store(folder_.path());
        store.SetInt("kPlayCount", 1);
        ASSERT_TRUE(store.Flush());
    }
    // Without write permission no file in the folder can be created or renamed, while read and
    // execute still let the store open the existing one.
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                     std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The superuser is not held back by permission bits, so the flush would succeed there. The
    // body therefore runs unprivileged, returns its findings as text, and the expectations are
    // checked outside on that report.
    const std::string report = RunUnprivileged([this] {
        engine::LogCapture log;
        PreferenceStore store(folder_.path());
        if (store.GetInt("kPlayCount") != 1) return std::string("could not read the flushed file");
        store.SetInt("kPlayCount", 2);
        const engine::FlushResult result = store.Flush();
        std::string out = result.ok() ? "flush succeeded" : "error: " + result.error;
        out += store.hasUnflushedChanges() ? "\nstill unflushed" : "\nmarked flushed";
        // Counts the lines carrying the very error Flush returned. The "?" takes the place of an
        // empty error, which would be no useful text to search for.
        out += "\nlogged: " + std::to_string(log.count(result.error.empty() ? "?" : result.error));
        // Every scene change tries again: a failure goes on failing without a line each time.
        const bool againFailed = !store.Flush();
        out += "\nagain: " + std::string(againFailed ? "failed" : "saved") + ", " +
               std::to_string(log.count("saving failed")) + " line";
        return out;
    });
    // The path stops at ".tmp" because the real temporary name goes on with a suffix that varies.
    EXPECT_THAT(report, HasSubstr("error: cannot create " + (folder_.path() / "prefs.json.tmp").string()));
    EXPECT_THAT(report, HasSubstr("Permission denied"));
    EXPECT_THAT(report, HasSubstr("still unflushed"));
    EXPECT_THAT(report, HasSubstr("logged: 1"));
    EXPECT_THAT(report, HasSubstr("again: failed, 1 line"));
    // The 2 was set only in the store inside the lambda; the failed flush left the earlier file
    // whole.
    EXPECT_EQ(Reopen().GetInt("kPlayCount"), 1);
}

TEST_F(PreferenceStoreTest, AnUnreadableFileThatCannotBeMovedIsNeverOverwritten) {
    WriteFile(file(), "not json");
    // Renaming needs write permission on the folder, so the store can read the bad file and reject
    // it but cannot set it aside.
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const std::string report = RunUnprivileged([this] {
        engine::LogCapture log;
        PreferenceStore store(folder_.path());
        std::string out = "opened with " + std::to_string(log.count("nor moved aside")) + " error\n";
        store.SetInt("x", 1);
        const engine::FlushResult result = store.Flush();
        out += result.ok() ? "flush succeeded" : "error: " + result.error;
        return out;
    });
    EXPECT_THAT(report, HasSubstr("opened with 1 error"));
    // A flush would fail here for lack of permission anyway. The message shows that it stopped for
    // the blocked file itself, which is what protects the contents if the folder becomes writable
    // later.
    EXPECT_THAT(report, HasSubstr("error: the unreadable " + file().string() + " is still in the way"));
    EXPECT_EQ(ReadFile(file()), "not json");
}

TEST(PreferenceStoreMemoryOnly, WithoutAFolderTheValuesLiveInMemoryAndFlushSaysSo) {
    engine::LogCapture log;
    // Braces are needed: with parentheses the line would declare a function taking a function that
    // returns a path.
    PreferenceStore store{std::filesystem::path()};
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    // The value was accepted and can be read, yet Flush reports failure, so a caller cannot
    // mistake memory for a saved file.
    const engine::FlushResult result = store.Flush();
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.error, HasSubstr("memory only"));
    EXPECT_EQ(log.count("memory only"), 1);
}

TEST(EnginePrefs, TheEngineOpensItsStoreInThePlayerDataFolderOnFirstUse) {
    TempFolder folder("engine-prefs");
    {
        // Writes the file as an earlier run of the game would, and closes before the engine
        // starts.
        PreferenceStore earlier(folder.path());
        earlier.SetString("PlayerData", "{}");
        ASSERT_TRUE(earlier.Flush());
    }
    engine::EngineConfig config;
    config.persistentDataPath = folder.path();
    engine::Engine engine(config);
    EXPECT_EQ(engine.prefs().GetString("PlayerData"), "{}");
    EXPECT_EQ(engine.prefs().filePath(), folder.path() / "prefs.json");
    // Repeated calls must give the same object. A store made afresh per call would lose every
    // value set but not yet flushed.
    EXPECT_EQ(&engine.prefs(), &engine.prefs());
}

}  // namespace

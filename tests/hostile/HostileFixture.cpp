/*
 * Prepares a stored player, runs the programs against it and compares what is left afterwards. The
 * constructor writes the preference file, Game or Tool starts a process in the temporary folder,
 * and the checks then read that process's result and the file again. The exact text first stored
 * is kept in storedPrefs_, which serves both to reset the file between cases and to detect any
 * change to it.
 */
#include "tests/hostile/HostileFixture.h"

#include <fstream>

namespace rr::test {
namespace {

// A player who has completed Greensleeves with three stars, bought Minuet in G and holds 140 gems.
constexpr const char* kRecord =
    R"({"currentCharacterID":0,"gemCount":140,"currentSongID":5,"numberOfSongCompleted":1,)"
    R"("firstOpenTime":"2026-12-01T10:00:00.000+00:00","songRecords":{"1":{"songID":1,"achievedStars":3,)"
    R"("achievedScore":3420},"5":{"songID":5,"achievedStars":0,"achievedScore":0}},)"
    R"("purchasedContents":{"Song-5":{"pricingModel":2,"price":90,"isOneTimeBuy":true}}})";

// The record is stored as a string inside the preference JSON, so its quotes are escaped and a
// damaged record still leaves the outer file well formed. Readers must therefore parse twice.
std::string PrefsWithRecord(const std::string& record) {
    nlohmann::json prefs = {{"version", 1},
                            {"values", nlohmann::json::array({{{"key", "PlayerData"}, {"string", record}},
                                                              {{"key", "kPlayCount"}, {"int", 1}}})}};
    return prefs.dump(2) + "\n";
}

// 6 << 30 is 6 GiB; the shift is done in size_t because the result does not fit a 32-bit int.
// Sanitized builds keep the default 0, which means no limit.
ProgramLimits LimitsFor() {
    ProgramLimits limits;
    // Far above what a run needs, far below what the reported faults grew to.
    if (!SanitizedBuild()) limits.addressSpace = std::size_t{6} << 30;
    return limits;
}

}  // namespace

// data_ is built from root_, so root_ must stay declared before it in the class.
HostileFixture::HostileFixture() : data_(root_.path() / "data") {
    std::filesystem::create_directories(data_);
    storedPrefs_ = PrefsWithRecord(kRecord);
    ResetStoredPrefs();
}

// Puts the common options first and the test's own last. A default folder is added only if the
// test does not name that option itself, so an empty "--data-dir" reaches the program as given and
// is not hidden by the fixture's folder.
ProgramRun HostileFixture::Game(std::vector<std::string> args, bool unprivileged) const {
    std::vector<std::string> all{"--headless", "--seed", "7"};
    bool dataGiven = false, assetsGiven = false;
    for (const std::string& a : args) {
        dataGiven = dataGiven || a == "--data-dir";
        assetsGiven = assetsGiven || a == "--assets-dir";
    }
    if (!dataGiven) all.insert(all.end(), {"--data-dir", data_.string()});
    if (!assetsGiven) all.insert(all.end(), {"--assets-dir", RR_BUILT_ASSETS_DIR});
    all.insert(all.end(), args.begin(), args.end());
    ProgramLimits limits = LimitsFor();
    limits.unprivileged = unprivileged;
    return RunProgram(RR_GAME_PROGRAM, all, root_.path(), limits);
}

ProgramRun HostileFixture::Tool(std::vector<std::string> args) const {
    return RunProgram(RR_TOOL_PROGRAM, args, root_.path(), LimitsFor());
}

std::filesystem::path HostileFixture::AssetsCopy() const {
    const std::filesystem::path copy = root_.path() / "assets";
    // Copied once per test: a second call returns the same folder, with the changes made so far.
    if (!std::filesystem::exists(copy)) CopyTree(RR_BUILT_ASSETS_DIR, copy);
    return copy;
}

void HostileFixture::SetMember(const std::filesystem::path& file, const std::string& pointer, const nlohmann::json& value) {
    // The ordered type keeps the members in file order, where plain json would sort them by key.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(ReadText(file));
    // Indexing by pointer adds an object member that is not there, so a misspelt name changes
    // nothing existing and raises no error.
    document[nlohmann::ordered_json::json_pointer(pointer)] = value;
    WriteText(file, document.dump(2));
}

nlohmann::json HostileFixture::StoredRecord() const {
    const nlohmann::json prefs = nlohmann::json::parse(ReadText(data_ / "prefs.json"));
    for (const nlohmann::json& entry : prefs.at("values"))
        if (entry.at("key") == "PlayerData") return nlohmann::json::parse(entry.at("string").get<std::string>());
    // Null tells the caller that the file holds no player record; Progress turns it into a text
    // that equals no real progress.
    return nullptr;
}

nlohmann::json HostileFixture::FixtureRecord() { return nlohmann::json::parse(kRecord); }

void HostileFixture::ResetStoredPrefs() const { WriteText(data_ / "prefs.json", storedPrefs_); }

void HostileFixture::StoreRecordText(const std::string& record) const { WriteText(data_ / "prefs.json", PrefsWithRecord(record)); }

void HostileFixture::ExpectRefused(const ProgramRun& run, int status, const std::vector<std::string>& says) {
    // Stops here for a crash or a hang, since status then still holds -1. The assertion leaves
    // only this function; the calling test goes on.
    ASSERT_TRUE(run.exited()) << run.Describe();
    // A sanitizer can report a fault and still let the program end with an ordinary status, so the
    // error text is searched as well.
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
    EXPECT_EQ(run.status, status) << run.Describe();
    for (const std::string& text : says) {
        const std::size_t first = run.err.find(text);
        EXPECT_NE(first, std::string::npos) << "the error does not say \"" << text << "\": " << run.Describe();
    }
    // Said once: the first line of the error is not repeated.
    const std::string firstLine = run.err.substr(0, run.err.find('\n'));
    // An empty text is found at every position, so it would count as repeated. With "error: x" on
    // two lines, the search starts at 8 and finds the second at 9.
    if (!firstLine.empty()) {
        EXPECT_EQ(run.err.find(firstLine, firstLine.size()), std::string::npos) << "said twice: " << run.err;
    }
}

void HostileFixture::ExpectPrefsUntouched() const {
    EXPECT_EQ(ReadText(data_ / "prefs.json"), storedPrefs_) << "the preference file changed";
}

// Songs with neither stars nor score are left out, so a song that is owned but unplayed equals one
// with no entry. The fixture's record gives 140 gems, 1 completed song and only song 1 with [3,
// 3420].
nlohmann::json HostileFixture::Progress(const nlohmann::json& record) {
    if (!record.is_object()) return "no player record";
    nlohmann::json progress = {{"gemCount", record.value("gemCount", 0)},
                               {"numberOfSongCompleted", record.value("numberOfSongCompleted", 0)}};
    const nlohmann::json songs = record.value("songRecords", nlohmann::json::object());
    for (const auto& [key, song] : songs.items())
        if (song.value("achievedStars", 0) != 0 || song.value("achievedScore", 0) != 0)
            progress["songs"][key] = {song.value("achievedStars", 0), song.value("achievedScore", 0)};
    return progress;
}

void HostileFixture::ExpectProgressKept() const {
    // Compares with the fixture's own record, not with one a test stored through StoreRecordText.
    EXPECT_EQ(Progress(StoredRecord()), Progress(nlohmann::json::parse(kRecord))) << "the stored progress changed";
}

}  // namespace rr::test

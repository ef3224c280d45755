#pragma once
// What the hostile-input tests of the two programs share: a temporary folder with a player-data
// folder that already holds a player's progress, the programs to run, and the checks every bad
// input must pass: the program exited (no crash, no hang, no sanitizer report) with the expected
// status, said what was wrong once on standard error, and left the stored progress as it was.
// Does not: build the programs (the test binary depends on them) or clean the user's data folder
// (every run is given the fixture's).

#include "tests/hostile/BadInputs.h"
#include "tests/hostile/ProgramRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rr::test {

class HostileFixture : public ::testing::Test {
protected:
    HostileFixture();

    /// rhythm-runner headless on the data folder (and the built assets unless `args` names others).
    ProgramRun Game(std::vector<std::string> args, bool unprivileged = false) const;
    /// rr-tool with `args` as they stand.
    ProgramRun Tool(std::vector<std::string> args) const;

    /// A copy of the built streaming assets in the temporary folder, to change files in.
    std::filesystem::path AssetsCopy() const;
    /// Changes one member of a JSON file (a JSON pointer such as "/kLengthFactor").
    static void SetMember(const std::filesystem::path& file, const std::string& pointer, const nlohmann::json& value);

    /// The record the fixture stores: a player who has completed Greensleeves, bought Minuet in G (song
    /// 5, which the tests play) and holds 140 gems.
    static nlohmann::json FixtureRecord();
    /// The player record stored in the data folder's preference file.
    nlohmann::json StoredRecord() const;
    /// Stores the fixture's preference file again (for the next case of a table).
    void ResetStoredPrefs() const;
    /// Replaces the stored player record with `record` (a JSON text, which need not be valid).
    void StoreRecordText(const std::string& record) const;

    /// The checks every refused input must pass; `says` are texts the error must contain.
    static void ExpectRefused(const ProgramRun& run, int status, const std::vector<std::string>& says);
    /// The preference file is byte for byte what the fixture stored (nothing ran that saves).
    void ExpectPrefsUntouched() const;
    /// The stored progress (gems, songs completed, each song's stars and best score) is what the
    /// fixture stored; a run that loaded may have saved the record again, with its defaults filled.
    void ExpectProgressKept() const;
    /// The progress of a record, as the checks compare it.
    static nlohmann::json Progress(const nlohmann::json& record);

    TempFolder root_{"hostile"};
    std::filesystem::path data_;
    std::string storedPrefs_;
};

}  // namespace rr::test

// The developer console's commands: names in any case, their answers, bad arguments and unknown
// names, other features' commands, and the ad commands reaching the ad layer over the simulated
// network.

#include "game/devtools/GMCommand.h"

#include "engine/render/QualitySettings.h"
#include "tests/game/services/ads/AdsFixture.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Runs typed lines through GMCommand's static interface and checks each answer's text and ok flag.
// The command table and the quality level are shared state that would outlast a test, so the
// destructor puts both back. The ad tests build the ad layer with MakeAds, then let time pass with
// RunSeconds, because a command answers at once while its outcome arrives later in the log.
class GMCommandTest : public test::AdsFixture {
protected:
    ~GMCommandTest() override {
        engine::QualitySettings::current().SetQualityLevel(engine::QualitySettings::kDefaultLevel);
        // The first Echo handler holds a reference to a test's local vector, so it must not stay
        // registered past that test.
        GMCommand::Unregister("Echo");
    }
    static std::string Answer(std::string_view line) { return GMCommand::Run(line).text; }
};

TEST_F(GMCommandTest, NamesMatchInAnyCaseAndArgumentsFollowAfterWhiteSpace) {
    // The last spelling also has spaces on both sides, which are not part of the name. The answer
    // is level 2 because no command has changed the default yet.
    for (const char* line : {"CheckQuality", "checkquality", "CHECKQUALITY", "  cHeCkQuAlItY  "}) {
        SCOPED_TRACE(line);
        const GMCommand::Answer answer = GMCommand::Run(line);
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.text, "High (2)");
    }
    // A tab followed by a space counts as one separator, so "1" is the first argument and not the
    // second.
    EXPECT_EQ(Answer("quality\t 1"), "Quality now set to: Medium (1)");
    EXPECT_EQ(Answer("QUALITY 0"), "Quality now set to: Low (0)");
    EXPECT_EQ(engine::QualitySettings::current().GetQualityLevel(), 0) << "the level in force changed";
    EXPECT_EQ(Answer("CheckQuality"), "Low (0)");
}

TEST_F(GMCommandTest, QualityRefusesWhatNamesNoLevelAndKeepsTheLevel) {
    // In turn: no argument, one above the top level, one below zero, a word, a number with a
    // letter stuck to it, and one argument too many.
    for (const char* line : {"Quality", "Quality 3", "Quality -1", "Quality one", "Quality 1x", "Quality 1 2"}) {
        SCOPED_TRACE(line);
        const GMCommand::Answer answer = GMCommand::Run(line);
        EXPECT_FALSE(answer.ok);
        EXPECT_NE(answer.text.find("0 Low, 1 Medium, 2 High"), std::string::npos) << answer.text;
    }
    // Had "1x" or "1 2" been read by its leading digit alone, the level would now be Medium (1).
    EXPECT_EQ(Answer("CheckQuality"), "High (2)");
}

TEST_F(GMCommandTest, HelpListsEveryCommandOrTellsOfOne) {
    const std::string all = Answer("Help");
    // The line break and the two spaces tie the match to the start of an entry, so a name
    // mentioned inside another command's description does not count.
    for (const std::string& name : GMCommand::Names()) EXPECT_NE(all.find("\n  " + name), std::string::npos) << name;
    // The seven are Help, Quality, CheckQuality and the four ad commands. A new built-in command
    // changes this number and the eight in the Echo test.
    EXPECT_EQ(GMCommand::Names().size(), 7u);
    // The lookup ignores case, but the answer spells the name as it was registered.
    EXPECT_EQ(Answer("help adsreward"), "AdsReward: shows a rewarded video; the log tells whether it was watched");
    const GMCommand::Answer unknown = GMCommand::Run("Help Teleport");
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.text, "Help: there is no command \"Teleport\"; Help lists the commands");
}

TEST_F(GMCommandTest, AnUnknownCommandIsNamedInTheAnswer) {
    const GMCommand::Answer answer = GMCommand::Run("Teleport 3 4");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, "Unknown command \"Teleport\"; Help lists the commands");
    EXPECT_EQ(GMCommand::Run("   ").text, "") << "an empty line runs nothing";
}

TEST_F(GMCommandTest, OtherFeaturesRegisterCommandsThatHelpAndRunSee) {
    std::vector<std::string> heard;
    GMCommand::Register("Echo", "Echo WORDS: says them again", [&heard](const GMCommand::Arguments& a) {
        heard = a;
        return std::to_string(a.size()) + " words";
    });
    // The double space after "a" makes no empty argument, so the count is 3 and not 4.
    EXPECT_EQ(Answer("echo a  b c"), "3 words");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NE(Answer("Help").find("Echo WORDS: says them again"), std::string::npos);
    // The same name in another case replaces it; a throwing handler is an answer, not a crash.
    GMCommand::Register("ECHO", "ECHO: fails", [](const GMCommand::Arguments&) -> std::string { throw std::runtime_error("no voice"); });
    const GMCommand::Answer failed = GMCommand::Run("Echo");
    EXPECT_FALSE(failed.ok);
    // The line typed was "Echo"; the answer's "ECHO" shows that the second registration's spelling
    // replaced the first.
    EXPECT_EQ(failed.text, "ECHO failed: no voice");
    // Seven built-in commands and one Echo: registering under another case added no second entry.
    EXPECT_EQ(GMCommand::Names().size(), 8u);
    EXPECT_TRUE(GMCommand::Unregister("echo"));
    EXPECT_FALSE(GMCommand::Run("Echo").ok);
}

TEST_F(GMCommandTest, TheAdCommandsReachTheAdLayerAndTheirOutcomesReachTheLog) {
    MakeAds({{"load_seconds", 0.1}});
    // InitAds refuses to run without the start-up settings, as the last test shows, so the key has
    // to be in place before the command.
    Service<GameInitialManager>().initSettingData->ironsrc_android_key = kKey;
    EXPECT_EQ(Answer("InitAds"), "Call Open Ads initialized");
    RunSeconds(1.0);
    ASSERT_TRUE(helper_->RewardVideoAvailable());
    EXPECT_EQ(Answer("AdsReward"), "Call Open Ads reward");
    RunSeconds(40.0);
    // An exact count also catches a reward that is reported twice.
    EXPECT_EQ(log_.count("GMTool: on watched ad reward"), 1) << LogText();
    EXPECT_EQ(Answer("AdsFull"), "Call Open Ads Full");
    RunSeconds(40.0);
    EXPECT_EQ(Answer("AdsBanner"), "Call Open Ads Banner");
    RunSeconds(1.0);
    // This network's banners fail to load; the console hears it.
    EXPECT_EQ(log_.count("GMTool: on show banner ads fail"), 1) << LogText();
    ExpectKeyNeverLogged();
}

TEST_F(GMCommandTest, AdCommandsInARunWithoutTheirPartsSaySo) {
    EXPECT_EQ(GMCommand::Run("AdsFull").text, "AdsFull: this run has no ad layer");
    MakeAds({});
    // The ad layer exists by now, so the refusal that follows can only come from the settings
    // taken away here.
    Service<GameInitialManager>().initSettingData.reset();
    const GMCommand::Answer answer = GMCommand::Run("InitAds");
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.text.find("start-up settings were not read"), std::string::npos);
    EXPECT_FALSE(GMCommand::Run("AdsReward now").ok) << "the ad commands take no arguments";
}

}  // namespace
}  // namespace rr

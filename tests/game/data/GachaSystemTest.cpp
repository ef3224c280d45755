// The reward wheel's odds: loading and sorting the table, which reward a draw wins, and crediting it.

#include "game/core/OpUtils.h"
#include "game/data/GachaSystem.h"
#include "game/data/PlayerData.h"
#include "tests/game/data/DataFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace rr {
namespace {

// Follows a reward table from its JSON text to the gems credited to the player. Load stores the
// text and runs the loading step, after which RewardAt maps a given number to a reward, and
// GivePlayerRandomReward draws the number itself, logs it and credits the record. The draws come
// from the generator in OpUtils, so a test that depends on them seeds it first. The table has to
// be loaded before a reward is asked for.
class GachaSystemTest : public test::DataFixture {
protected:
    GachaSystem& Load(const std::string& table) {
        AddJsonFile("GachaListJson", table);
        GachaSystem& gacha = Service<GachaSystem>();
        bool completed = false;
        // The callback must receive this very service and must have run by the time DoStuff
        // returns, since completed is checked right after.
        gacha.DoStuff([&](IDependency& d) { completed = &d == &gacha; });
        EXPECT_TRUE(completed);
        return gacha;
    }
    int WinnerGems(const GachaSystem& gacha, float r) {
        bool fellThrough = false;
        return gacha.RewardAt(r, fellThrough).gemCount;
    }
};

TEST_F(GachaSystemTest, SortsByDescendingRatioKeepingTheOrderOfEqualOnes) {
    const GachaSystem& gacha = Load(R"([{"gachaID": 1, "gemCount": 50, "ratio": 0.2}, {"gachaID": 2, "gemCount": 10, "ratio": 0.3},
                                        {"gachaID": 3, "gemCount": 20, "ratio": 0.3}, {"gachaID": 4, "gemCount": 5, "ratio": 0.2}])");
    std::vector<int> ids;
    for (const GachaReward& r : gacha.gachaRewads()) ids.push_back(r.gachaID);
    // Rewards 2 and 3 share the ratio 0.3 and come first, then 1 and 4 with 0.2. Each pair stays
    // in table order, which an unstable sort would not guarantee.
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(log_.count("Load Gacha Config JSON default: [{\"gachaID\": 1"), 1);
}

TEST_F(GachaSystemTest, ADrawWinsTheRewardWhoseBandHoldsIt) {
    const GachaSystem& gacha = Load(R"([{"gachaID": 1, "gemCount": 20, "ratio": 0.3}, {"gachaID": 2, "gemCount": 10, "ratio": 0.5},
                                        {"gachaID": 3, "gemCount": 50, "ratio": 0.2}])");
    // Sorted, the ratios 0.5, 0.3 and 0.2 give bands that start at 0, 0.5 and 0.8. A draw of
    // exactly 0.5 already belongs to the second band. The draws 0.79 and 0.81 stay clear of 0.8,
    // where float rounding of the sum could decide.
    const struct {
        float r;
        int gems;
    } cases[] = {{0.0f, 10}, {0.49f, 10}, {0.5f, 20}, {0.79f, 20}, {0.81f, 50}, {0.999f, 50}};
    for (const auto& c : cases) EXPECT_EQ(WinnerGems(gacha, c.r), c.gems) << c.r;
}

TEST_F(GachaSystemTest, ADrawBeyondTheRatiosFallsToTheFirstRewardWithAWarning) {
    GachaSystem& gacha = Load(R"([{"gachaID": 1, "gemCount": 15, "ratio": 0.4}, {"gachaID": 2, "gemCount": 40, "ratio": 0.4}])");
    bool fellThrough = false;
    // The two ratios add up to 0.8, so 0.85 lies past the last band.
    EXPECT_EQ(gacha.RewardAt(0.85f, fellThrough).gemCount, 15);
    EXPECT_TRUE(fellThrough);

    // Spin until a draw falls through: then the warning names the first reward and it is credited.
    OpUtils::Seed(7);
    PlayerRecord& record = Service<PlayerData>().playerRecord;
    int spins = 0;
    // With evenly spread draws about one spin in five falls through, so the limit of 1000 serves
    // only to end the loop if the warning never comes.
    while (log_.count("Gacha Reward: default - 15") == 0 && spins < 1000) {
        const int before = record.gemCount;
        const std::optional<GachaReward> won = gacha.GivePlayerRandomReward();
        ASSERT_TRUE(won.has_value());
        EXPECT_EQ(record.gemCount, before + won->gemCount);
        ++spins;
    }
    EXPECT_LT(spins, 1000);
    // Comparing the whole list of warnings also shows that the spins won normally logged none.
    EXPECT_EQ(log_.texts(engine::LogLevel::Warning), std::vector<std::string>{"Gacha Reward: default - 15"});
    for (const auto& e : Events("earn_virtual_currency"))
        EXPECT_EQ(test::ParamTexts(e)[2], (std::pair<std::string, std::string>{"source", "end_game_gacha"}));
}

TEST_F(GachaSystemTest, ASpinLogsItsDrawAndAZeroRewardCreditsNothing) {
    GachaSystem& gacha = Load(R"([{"gachaID": 1, "gemCount": 0, "ratio": 1.0}])");
    OpUtils::Seed(3);
    // Seeding again with the same number makes the spin repeat this draw, so its value is known
    // beforehand.
    const float r = OpUtils::RandFloat();  // the draw the spin will make
    OpUtils::Seed(3);
    const std::optional<GachaReward> won = gacha.GivePlayerRandomReward();
    ASSERT_TRUE(won.has_value());
    EXPECT_EQ(won->gachaID, 1);
    EXPECT_EQ(log_.count("Gacha Reward: 0 (" + fmt::format("{}", r) + ")"), 1);
    EXPECT_EQ(Service<PlayerData>().playerRecord.gemCount, 0);
    EXPECT_TRUE(Events("earn_virtual_currency").empty());
}

// With no first reward to fall back on, the result is an empty optional and a log line.
TEST_F(GachaSystemTest, AnEmptyTableGivesNothing) {
    GachaSystem& gacha = Load("[]");
    EXPECT_FALSE(gacha.GivePlayerRandomReward().has_value());
    EXPECT_EQ(log_.count("Gacha Reward: the reward table is empty"), 1);
}

TEST_F(GachaSystemTest, TheShippedTableAddsUpToOne) {
    const std::string text = [] {
        // The file is the one the game ships. If it cannot be opened the text stays empty, so the
        // test cannot pass without it.
        std::ifstream in(std::string(RR_TEST_DATA_DIR) + "/../../assets/AssetBundle/Android/jsonfiles/configs/GachaListJson.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::vector<GachaReward> rewards = GachaReward::ReadList(text);
    EXPECT_EQ(rewards.size(), 8u);
    float sum = 0.0f;
    for (const GachaReward& r : rewards) sum += r.ratio;
    // The comparison is exact on purpose: a sum below 1 would leave a gap at the top where draws
    // fall through to the first reward.
    EXPECT_EQ(sum, 1.0f);
}

}  // namespace
}  // namespace rr

// The running HUD: the score with its punch, the progress bar and stars, the turning light, and the
// pause overlay.

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/song/TextSongData.h"
#include "game/ui/gameplay/GameplayPresenter.h"
#include "game/ui/gameplay/PausePresenter.h"
#include "game/ui/gameplay/ProgressPresenter.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SongText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace rr {
namespace {

using engine::GameObject;

// Frames of 0.025 s: each 0.075 s punch step takes three.
class HudPresentersTest : public test::EngineTest {
protected:
    HudPresentersTest() : EngineTest(MakeConfig(0.025)) {}

    GameplayPresenter& MakeScore() {
        GameObject& hud = GameObject::Create("GameplayPresenter");
        hud.SetActive(false);
        score = &GameObject::Create("TxtScore", &hud.transform()).AddComponent<engine::Text>();
        GameplayPresenter& presenter = hud.AddComponent<GameplayPresenter>();
        presenter.txtScore = score;
        hud.SetActive(true);
        return presenter;
    }
    float scale() const { return score->transform().localScale().x; }

    // A progress bar, three star images (shown) and the light.
    ProgressPresenter& MakeProgress() {
        GameObject& root = GameObject::Create("ProgressPresenter");
        ProgressPresenter& progress = root.AddComponent<ProgressPresenter>();
        bar = &GameObject::Create("Slider", &root.transform()).AddComponent<engine::Slider>();
        progress.sliderProgress = bar;
        for (int i = 0; i < 3; ++i) {
            stars.push_back(&GameObject::Create("Star" + std::to_string(i), &root.transform()).AddComponent<engine::Image>());
            progress.imgActiveStars.emplace_back(stars.back());
        }
        progress.starAnimationComponents.resize(3);  // no animation players: the stars only light up
        light = &GameObject::Create("Light", &root.transform()).AddComponent<engine::Image>();
        progress.imgGemRewardLight = light;
        return progress;
    }
    std::vector<bool> starsShown() const {
        std::vector<bool> shown;
        for (const engine::Image* star : stars) shown.push_back(star->gameObject().activeSelf());
        return shown;
    }

    engine::Text* score = nullptr;
    engine::Slider* bar = nullptr;
    std::vector<engine::Image*> stars;
    engine::Image* light = nullptr;
};

TEST_F(HudPresentersTest, ScoreShowsAtOnceAndPunchesUpDownAndBackToOne) {
    GameplayPresenter& presenter = MakeScore();
    EXPECT_EQ(score->text, "0");
    presenter.UpdateScore(120);
    EXPECT_EQ(score->text, "120");
    EXPECT_EQ(presenter.currentScore(), 120);

    std::vector<float> scales;
    for (int i = 0; i < 14; ++i) {
        Frames(1);
        scales.push_back(scale());
    }
    const auto peak = std::max_element(scales.begin(), scales.end());
    const auto dip = std::min_element(peak, scales.end());
    EXPECT_FLOAT_EQ(*peak, 1.1f);
    EXPECT_FLOAT_EQ(*dip, 0.95f);
    EXPECT_TRUE(std::is_sorted(scales.begin(), peak + 1));                            // up
    EXPECT_TRUE(std::is_sorted(peak, dip + 1, std::greater<>()));                     // down
    EXPECT_TRUE(std::is_sorted(dip, scales.end()));                                    // back up
    EXPECT_FLOAT_EQ(scales.back(), 1.0f);
}

TEST_F(HudPresentersTest, AScoreInTheSecondStepRestartsThePunchFromItsEndAndItStillEndsAtOne) {
    GameplayPresenter& presenter = MakeScore();
    presenter.UpdateScore(10);
    // Into the second step: at the top, then coming down toward 0.95.
    ASSERT_TRUE(engine_.RunUntil([&] { return scale() >= 1.1f - 1e-5f; }, 20));
    ASSERT_TRUE(engine_.RunUntil([&] { return scale() < 1.1f - 1e-4f; }, 20));
    const float before = scale();
    Frames(1);
    ASSERT_LT(scale(), before);  // still going down

    presenter.UpdateScore(20);
    EXPECT_FLOAT_EQ(scale(), 0.95f);  // the step ended where it was going; its follow-up never starts
    EXPECT_EQ(score->text, "20");
    Frames(1);
    EXPECT_GT(scale(), 0.95f);  // the new punch rises from there toward 1.1
    float highest = scale();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        highest = std::max(highest, scale());
    }
    EXPECT_FLOAT_EQ(highest, 1.1f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);

    // Scores every frame: each cuts the last short, and the text still settles at 1.
    for (int i = 0; i < 7; ++i) {
        presenter.UpdateScore(30 + i);
        Frames(1);
    }
    Frames(20);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_EQ(score->text, "36");
}

TEST_F(HudPresentersTest, StarsLightUpToTheImagesThereAreAndResetHidesThem) {
    ProgressPresenter& progress = MakeProgress();
    progress.ResetUI();
    EXPECT_EQ(starsShown(), std::vector<bool>({false, false, false}));

    const struct {
        int stars;
        std::vector<bool> shown;
    } steps[] = {
        {0, {false, false, false}},
        {1, {true, false, false}},
        {5, {true, true, true}},   // more stars than images: the three there are
        {2, {true, true, true}},   // never hides one already lit
        {-1, {true, true, true}},
    };
    for (const auto& s : steps) {
        progress.UpdateStar(s.stars);
        EXPECT_EQ(starsShown(), s.shown) << s.stars << " stars";
    }
    progress.ResetUI();
    EXPECT_EQ(starsShown(), std::vector<bool>({false, false, false}));

    progress.starAnimationComponents.clear();  // fewer players than images: the stars still light
    progress.UpdateStar(3);
    EXPECT_EQ(starsShown(), std::vector<bool>({true, true, true}));
}

TEST_F(HudPresentersTest, ProgressBarIsTheNoteIndexOverTheSongsNoteCount) {
    ProgressPresenter& progress = MakeProgress();
    TextSongData& song = GameObject::Create("SongData").AddComponent<TextSongData>();
    ASSERT_TRUE(song.LoadSong(test::SongText({test::NoteLine(0, 0.5f), test::NoteLine(1, 1.0f), test::NoteLine(2, 1.5f),
                                              test::NoteLine(3, 2.0f)})));
    const struct {
        int index;
        float value;
    } steps[] = {{1, 0.25f}, {3, 0.75f}, {4, 1.0f}, {0, 0.0f}};
    for (const auto& s : steps) {
        progress.UpdateProgress(s.index, 99.0f);  // the music time plays no part
        EXPECT_FLOAT_EQ(bar->value(), s.value) << "note " << s.index;
    }
    progress.UpdateProgress(2, 0.0f);
    progress.ResetUI();
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);

    // An empty song has no length to measure against: the bar stays where it is.
    progress.UpdateProgress(2, 0.0f);
    ASSERT_TRUE(song.LoadSong(test::SongText({})));
    progress.UpdateProgress(3, 0.0f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST_F(HudPresentersTest, LightTurnsAboutItsForwardAxisAtItsSpeed) {
    ProgressPresenter& progress = MakeProgress();
    light->transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    Frames(40);  // 1 s at 45 degrees per second
    const glm::vec3 euler = light->transform().localEulerAngles();
    EXPECT_NEAR(euler.y, 30.0f, 1e-2f);
    EXPECT_NEAR(euler.z, 45.0f, 1e-2f);
    progress.lightRotationSpeed = -90.0f;
    Frames(20);
    EXPECT_NEAR(std::remainder(light->transform().localEulerAngles().z, 360.0f), 0.0f, 1e-2f);
}

TEST_F(HudPresentersTest, PauseOverlayFollowsThePauseAndResumeEvents) {
    PausePresenter& pause = GameObject::Create("PausePresenter").AddComponent<PausePresenter>();
    GameObject& canvas = GameObject::Create("CanvasPause");
    canvas.SetActive(false);
    pause.canvasPause = &canvas;
    pause.OnGamePaused();
    EXPECT_TRUE(canvas.activeSelf());
    pause.OnGamePaused();
    EXPECT_TRUE(canvas.activeSelf());
    pause.OnGameUnPaused();
    EXPECT_FALSE(canvas.activeSelf());
    pause.HideIfNeeded();
    EXPECT_FALSE(canvas.activeSelf());
}

}  // namespace
}  // namespace rr

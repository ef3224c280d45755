#include "game/scenes/GameplayScreens.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonMono.h"
#include "game/data/AnimationDatabase.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/GameplayPresenter.h"
#include "game/ui/gameplay/PausePresenter.h"
#include "game/ui/gameplay/ProgressPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

#include <string>

namespace rr::scenes {
namespace {

constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr int kStars = 3;
// The progress bar across the top, clear of the home button in the top left corner.
constexpr float kBarWidth = 660.0f;
// The clip played on a star when it is reached.
constexpr const char* kStarClip = "StarAchieved";
// The game's own sprites (sprites/ui).
constexpr const char* kPanelSprite = "Panel";
constexpr glm::vec4 kGreen{0.30f, 0.78f, 0.42f, 1.0f};
constexpr glm::vec4 kBlue{0.33f, 0.47f, 0.86f, 1.0f};

// An element of the canvas: a template object with its rectangle.
engine::GameObject& Element(const std::string& name, engine::GameObject& parent, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    engine::GameObject& object = engine::GameObject::CreateTemplate(name, &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

// A screen filling the canvas.
engine::GameObject& Screen(const std::string& name, engine::GameObject& canvas) {
    return Element(name, canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

engine::Text& Label(const std::string& name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, std::string text, float fontSize = 72.0f) {
    engine::GameObject& object = Element(name, parent, anchor, anchor, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
}

// A button: a panel (or an icon) that takes taps, with its label.
engine::Button& MakeButton(const std::string& name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, glm::vec4 color, std::string text, const char* sprite = kPanelSprite) {
    engine::GameObject& object = Element(name, parent, anchor, anchor, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = true;
    if (!text.empty()) Label("Label", object, {0.5f, 0.5f}, {0.0f, 4.0f}, size * 0.86f, std::move(text), size.y * 0.42f);
    return object.AddComponent<engine::Button>();
}

GameplayPresenter& BuildHud(engine::GameObject& canvas) {
    engine::GameObject& screen = Screen("GameplayPresenter", canvas);
    auto& presenter = screen.AddComponent<GameplayPresenter>();
    presenter.txtScore = &Label("ScoreText", screen, {0.5f, 1.0f}, {0.0f, -270.0f}, {700.0f, 170.0f}, "0", 150.0f);
    return presenter;
}

ProgressPresenter& BuildProgress(engine::GameObject& canvas, glm::vec4 accent) {
    engine::GameObject& screen = Screen("ProgressPresenter", canvas);
    auto& presenter = screen.AddComponent<ProgressPresenter>();
    engine::GameObject& bar = Element("ProgressBar", screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -120.0f}, {kBarWidth, 28.0f});
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillColor = accent;
    presenter.sliderProgress = &slider;
    if (auto* clips = SingletonMono<AnimationDatabase>::Instance()) presenter.starAchievedAnimationClip = clips->GetResource(kStarClip);
    for (int i = 0; i < kStars; ++i) {
        // Stars sit on the bar at their thirds; the lit image is shown when the star is reached.
        const float x = -kBarWidth / 2.0f + kBarWidth * static_cast<float>(i + 1) / kStars;
        engine::GameObject& slot = Element("Star" + std::to_string(i), bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, {84.0f, 84.0f});
        auto& empty = slot.AddComponent<engine::Image>();
        empty.sprite = "StarEmpty";
        empty.color = {1.0f, 1.0f, 1.0f, 0.55f};
        engine::GameObject& lit = Element("StarIcon", slot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f});
        auto& image = lit.AddComponent<engine::Image>();
        image.sprite = "Star";
        image.color = accent;
        lit.SetActive(false);
        presenter.imgActiveStars.emplace_back(&image);
        presenter.starAnimationComponents.emplace_back(&slot.AddComponent<engine::AnimationPlayer>());
    }
    engine::GameObject& light = Element("GemRewardLight", screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {kBarWidth / 2.0f, -120.0f}, {160.0f, 160.0f});
    auto& lightImage = light.AddComponent<engine::Image>();
    lightImage.sprite = "Light";
    lightImage.color = {1.0f, 0.95f, 0.7f, 0.6f};
    presenter.imgGemRewardLight = &lightImage;
    return presenter;
}

PausePresenter& BuildPause(engine::GameObject& canvas) {
    engine::GameObject& screen = Screen("PausePresenter", canvas);
    auto& presenter = screen.AddComponent<PausePresenter>();
    engine::GameObject& overlay = Screen("PauseOverlay", screen);
    overlay.AddComponent<engine::Image>().color = kDim;
    Label("PauseText", overlay, {0.5f, 0.5f}, {0.0f, 80.0f}, {900.0f, 160.0f}, "Touch to continue", 96.0f);
    overlay.SetActive(false);
    presenter.canvasPause = &overlay;
    return presenter;
}

RevivePresenter& BuildRevive(engine::GameObject& canvas, engine::Button*& revive, engine::Button*& giveUp) {
    engine::GameObject& screen = Screen("RevivePresenter", canvas);
    screen.AddComponent<engine::Image>().color = kDim;
    screen.AddComponent<engine::CanvasGroup>();
    Label("ReviveText", screen, {0.5f, 0.5f}, {0.0f, 300.0f}, {900.0f, 180.0f}, "Continue?", 130.0f);
    auto& presenter = screen.AddComponent<RevivePresenter>();
    revive = &MakeButton("ReviveButton", screen, {0.5f, 0.5f}, {0.0f, -60.0f}, {600.0f, 180.0f}, kGreen, "Revive");
    giveUp = &MakeButton("NoThanksButton", screen, {0.5f, 0.5f}, {0.0f, -300.0f}, {420.0f, 120.0f}, {1.0f, 1.0f, 1.0f, 0.0f},
                         "No thanks", "");
    screen.SetActive(false);
    return presenter;
}

GachaPresenter& BuildGacha(engine::GameObject& canvas) {
    engine::GameObject& screen = Screen("GachaPresenter", canvas);
    auto& presenter = screen.AddComponent<GachaPresenter>();
    screen.SetActive(false);
    return presenter;
}

EndGamePresenter& BuildEndGame(engine::GameObject& canvas) {
    engine::GameObject& screen = Screen("EndGamePresenter", canvas);
    screen.AddComponent<engine::Image>().color = kDim;
    Label("ResultText", screen, {0.5f, 0.5f}, {0.0f, 420.0f}, {900.0f, 160.0f}, "", 110.0f);
    auto& presenter = screen.AddComponent<EndGamePresenter>();
    presenter.btnPlayAgain =
        &MakeButton("PlayAgainButton", screen, {0.5f, 0.5f}, {0.0f, -200.0f}, {600.0f, 180.0f}, kGreen, "Play again");
    presenter.btnMainMenu =
        &MakeButton("HomeButton", screen, {0.5f, 0.5f}, {0.0f, -430.0f}, {600.0f, 160.0f}, kBlue, "Home");
    screen.SetActive(false);
    return presenter;
}

}  // namespace

GameplayScreens BuildGameplayScreens(engine::GameObject& gameplay, glm::vec4 accent) {
    GameplayScreens screens;
    engine::GameObject& canvas = engine::GameObject::CreateTemplate("GameCanvas", &gameplay.transform());
    canvas.AddComponent<engine::RectTransform>();
    auto& rect = *canvas.GetComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& ui = canvas.AddComponent<GameUIPresenter>();
    ui.gameplayPresenter = &BuildHud(canvas);
    ui.progressPresenter = &BuildProgress(canvas, accent);
    ui.pausePresenter = &BuildPause(canvas);
    ui.revivePresenter = &BuildRevive(canvas, screens.reviveButton, screens.giveUpButton);
    ui.gachaPresenter = &BuildGacha(canvas);
    ui.endGamePresenter = &BuildEndGame(canvas);
    screens.gameUIPresenter = &ui;

    // Developer controls, small in the bottom left: the start note and a jump to it; and home.
    engine::GameObject& developer = Element("Developer", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {130.0f, 70.0f}, {200.0f, 70.0f});
    developer.AddComponent<engine::CanvasGroup>().alpha = 0.6f;
    screens.inputNoteIndex = &Label("NoteIndex", developer, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 70.0f}, "0", 44.0f);
    screens.fastForwardButton =
        &MakeButton("JumpButton", developer, {0.5f, 0.5f}, {180.0f, 0.0f}, {150.0f, 70.0f}, {0.3f, 0.3f, 0.35f, 0.8f}, "Jump")
             .gameObject();
    screens.goHomeButton =
        &MakeButton("HomeButton", canvas, {0.0f, 1.0f}, {95.0f, -118.0f}, {100.0f, 100.0f}, {1.0f, 1.0f, 1.0f, 0.85f}, "", "Home")
             .gameObject();
    return screens;
}

}  // namespace rr::scenes

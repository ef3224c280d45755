#include "game/scenes/GameplayScreens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundEffects.h"
#include "game/settings/SettingsVolume.h"
#include "game/core/SingletonMono.h"
#include "game/data/AnimationDatabase.h"
#include "game/devtools/DeveloperMode.h"
#include "game/devtools/console/ConsoleButton.h"
#include "game/scenes/OnScreenMessages.h"
#include "game/scenes/ScreenTemplates.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/ProgressPresenter.h"

namespace rr::scenes {
namespace {

// The clip played on a star when it is reached.
constexpr const char* kStarClip = "StarAchieved";

}  // namespace

GameplayScreens BuildGameplayScreens(engine::GameObject& gameplay, glm::vec4 accent) {
    engine::GameObject& canvas = CopyScreens("GameplayScreens", &gameplay.transform());
    GameplayScreens screens;
    screens.gameUIPresenter = &ScreenPart<GameUIPresenter>(canvas, "");

    // The theme colours the progress bar and the stars; the star's clip is a loaded one.
    ProgressPresenter& progress = ScreenPart<ProgressPresenter>(canvas, "ProgressPresenter");
    if (progress.sliderProgress) progress.sliderProgress->fillColor = accent;
    for (const auto& star : progress.imgActiveStars)
        if (star) star->color = accent;
    if (auto* clips = SingletonMono<AnimationDatabase>::Instance()) progress.starAchievedAnimationClip = clips->GetResource(kStarClip);

    // The wheel's spin sound (its length is a spin's duration; none while the file is missing).
    GachaPresenter& gacha = ScreenPart<GachaPresenter>(canvas, "GachaPresenter");
    if (gacha.audioSpin) {
        gacha.audioSpin->setClip(sounds::SoundEffect(sounds::kWheelSpin));
        gacha.audioSpin->gameObject().AddComponent<SettingsVolume>();  // the player's effects volume
    }

    screens.inputNoteIndex = &ScreenPart<engine::Text>(canvas, "Developer/NoteIndex");
    screens.fastForwardButton = &ScreenPart<engine::Button>(canvas, "Developer/JumpButton").gameObject();
    // The developers' console, among their aids.
    ScreenPart<engine::Button>(canvas, "Developer/ConsoleButton").gameObject().AddComponent<ConsoleButton>();
    // The developers' jump to a note shows only in developer mode.
    DeveloperMode::ShowAids(&ScreenPart<engine::RectTransform>(canvas, "Developer").gameObject());
    screens.goHomeButton = &ScreenPart<engine::Button>(canvas, "HomeButton").gameObject();
    // The level is played on keys too (Space is the touch): its own buttons stay out of the focus.
    for (const char* part : {"HomeButton", "Developer/JumpButton", "Developer/ConsoleButton"})
        ScreenPart<engine::Button>(canvas, part).focusable = false;
    BuildOnScreenMessages(canvas.transform());  // last: the messages show over the other screens
    return screens;
}

}  // namespace rr::scenes

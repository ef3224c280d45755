#include "app/WindowedGame.h"

#include "app/AwayPause.h"
#include "app/GameInput.h"
#include "app/RunEnd.h"
#include "engine/audio/AlsaMessages.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/PngFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiInput.h"
#include "engine/window/SdlWindow.h"
#include "game/devtools/InputRecording.h"
#include "game/app/GameStartup.h"
#include "game/settings/FullscreenSync.h"
#include "game/ui/ads/AdCardPresenter.h"
#include "game/data/PlayerData.h"
#include "game/data/SongContent.h"
#include "game/data/SongPlayData.h"
#include "game/devtools/LevelSimulation.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MusicSystem.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameSprites.h"
#include "game/scenes/GameplayScene.h"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rr::app {
namespace {

constexpr const char* kNoSoundDevice = "no sound device: the game plays silently";

// The autopilot plans its touches in the screen's pixels; it is told the window's drawable size.
class WindowSizedInput final : public engine::InputSource {
public:
    WindowSizedInput(std::shared_ptr<engine::InputSource> inner, const engine::SdlWindow& window)
        : inner_(std::move(inner)), window_(window) {}
    void Poll(engine::RawInput& raw) override {
        raw.screenSize = window_.drawableSize();
        inner_->Poll(raw);
        raw.screenSize = window_.drawableSize();
    }

private:
    std::shared_ptr<engine::InputSource> inner_;
    const engine::SdlWindow& window_;
};

// Saves the frame drawn once the song reaches the asked time.
class Screenshot {
public:
    Screenshot(std::filesystem::path path, double at) : path_(std::move(path)), at_(at) {}
    bool wanted() const { return !path_.empty(); }
    bool taken() const { return taken_; }
    bool failed() const { return failed_; }

    void OnFrameDrawn(engine::RenderBackend& backend) {
        if (!wanted() || taken_ || failed_) return;
        GameplayComposer* composer = scenes::CurrentComposer();
        if (!composer || !composer->composed() || !composer->musicSystem) return;
        if (at_ > 0.0 && composer->musicSystem->GetTime() < at_) return;
        engine::FramePixels pixels;
        if (!backend.ReadPixels(pixels)) {
            Fail("the frame could not be read back");
            return;
        }
        if (const std::string error = engine::WritePng(path_, pixels); !error.empty()) {
            Fail(error);
            return;
        }
        taken_ = true;
        std::printf("Saved the frame at song time %.2f s (%d x %d) to %s\n", composer->musicSystem->GetTime(), pixels.width,
                    pixels.height, path_.string().c_str());
    }

private:
    void Fail(const std::string& why) {
        failed_ = true;
        engine::Log::Error("The screenshot " + path_.string() + " could not be saved: " + why);
    }

    std::filesystem::path path_;
    double at_;
    bool taken_ = false;
    bool failed_ = false;
};

std::string CurrentSongTitle() {
    const auto* data = SingletonMono<PlayerData>::Instance();
    const auto& song = data ? data->currentSongPlayData : nullptr;
    return song && song->songContent ? song->songContent->title : std::string();
}

// The icon drawn by our art tool (rr-tool art icon), shipped with the assets; a window without one
// is only plainer, so a missing file is logged and the game goes on.
void SetWindowIcon(engine::SdlWindow& window, const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = assetsDir / "icons" / "hicolor" / "128x128" / "apps" / "rhythm-runner.png";
    engine::FramePixels icon;
    if (std::string failure = engine::ReadPng(file, icon); !failure.empty()) {
        engine::Log::Warning("No window icon: " + failure);
        return;
    }
    if (!window.SetIcon(icon.width, icon.height, icon.rgba.data())) engine::Log::Warning("The window took no icon");
}

}  // namespace

std::optional<int> RunWindowedGame(const Options& options, std::uint32_t seed, std::string& whyNot) {
    engine::SdlWindowSettings windowSettings;
    windowSettings.size = {options.windowWidth, options.windowHeight};
    windowSettings.multisamples = engine::QualitySettings::current().WindowMultisamples(windowSettings.size);
    windowSettings.vsync = options.vsync;
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Open(windowSettings, whyNot);
    if (!window) return std::nullopt;
    std::unique_ptr<engine::GlBackend> backend = engine::GlBackend::Create(*window, whyNot);
    if (!backend) return std::nullopt;
    engine::Log::Info("Window open: " + window->glDescription());
    SetWindowIcon(*window, options.assetsDir);

    // A screenshot run is repeatable: the fixed frame clock and the silent virtual audio device.
    Screenshot screenshot(options.screenshot, options.screenshotAt);
    engine::EngineConfig config;
    if (screenshot.wanted()) {
        config.fixedFrameTime = 1.0 / 60.0;
    } else {
        config.fixedFrameTime = std::nullopt;
    }
    config.persistentDataPath = options.dataDir;
    config.streamingAssetsPath = options.assetsDir;
    engine::Engine engine(config);
    // With vsync the display paces the frames; the cap only stops a display that does not wait
    // (a virtual one) from spinning.
    if (!screenshot.wanted() && options.vsync) engine.time().targetFrameRate = 120;
    if (!screenshot.wanted()) {
        // ALSA's complaints while SDL looks for a driver go to the log; the terminal gets one line.
        engine::RouteAlsaMessagesToLog();
        std::string audioError;
        if (auto device = engine::SdlAudioDevice::Open(audioError)) {
            engine::Log::Info(std::string("Audio output: ") + std::string(device->name()));
            engine.SetAudioDevice(std::move(device));
        } else {
            engine::Log::Info("No audio output: " + audioError);
            std::fprintf(stderr, "%s\n", kNoSoundDevice);
        }
    }

    Options playing = options;
    if (screenshot.wanted() && playing.autopilot.empty()) playing.autopilot = "perfect";
    GameInput made = MakeGameInput(playing, seed, window->input());
    if (!made.input) return 1;
    std::shared_ptr<engine::InputSource> input = made.input;
    if (made.autopilot) input = std::make_shared<WindowSizedInput>(input, *window);

    // Each frame: the window's events first (the next frame's input reads them), then taps on the
    // screens' buttons, then the drawing.
    // A player's game pauses while the window is hidden, minimised or out of focus (a level holds
    // still until the player touches again and the countdown ends); the autopilot and a screenshot
    // run play on. Full screen follows the player's setting, and F11 or Alt+Enter flips it; a
    // screenshot keeps the window's size, so the same options give the same picture.
    const bool pausesWhenAway = !made.autopilot;
    AwayPause awayPause(engine);
    FullscreenSync fullscreen([&window](bool on) { return window->SetFullscreen(on); });
    const bool followFullscreen = !screenshot.wanted();
    const int pumpHook = engine.AddFrameHook(engine::FramePhase::Render, [&window, &engine, &awayPause, pausesWhenAway,
                                                                          &fullscreen, followFullscreen] {
        window->PumpEvents();
        if (window->closeRequested() && !engine.quitRequested()) engine.Quit();
        if (pausesWhenAway) awayPause.Update(window->away());
        const bool toggle = window->TakeFullscreenToggle();
        if (followFullscreen) fullscreen.Frame(toggle);
    });
    engine::UiInput uiInput(engine);
    engine::UiFocus uiFocus(engine);  // the buttons on keys and a pad
    engine::Renderer renderer(engine, *backend);
    renderer.SetSpriteSource(rr::scenes::GameSpriteSource(engine.streamingAssetsPath()));
    renderer.onFrameDrawn.AddListener([&](engine::RenderBackend& b) {
        screenshot.OnFrameDrawn(b);
        if ((screenshot.taken() || screenshot.failed()) && options.exitAfterScreenshot && !engine.quitRequested()) engine.Quit();
    });

    // The autopilot plays through the level simulation, which also answers the closing screens as
    // a player would; a player starts the game alone.
    std::unique_ptr<LevelSimulation> level;
    std::optional<GameStartup> startup;
    const auto stopped = [&](const std::string& error, bool songLocked) {
        engine.RemoveFrameHook(pumpHook);
        return EndFailedStart(engine, options, error, songLocked);  // what the loading repaired is saved, as headless
    };
    if (made.autopilot) {
        SimulationOptions simulation;
        simulation.songID = options.song;
        simulation.ownedSongOnly = true;
        simulation.backendUrl = options.backendUrl;
        simulation.ui = &uiInput;  // the home screen's tap goes through the window's own tap handling
        simulation.maxSeconds = 1e9;  // a window plays until it is closed
        level = std::make_unique<LevelSimulation>(engine, input, simulation);
        if (!level->Open()) return stopped(level->result().error, level->result().songLocked);
        if (level->result().throughHome) std::printf("home: plays the current song \"%s\"\n", level->result().songTitle.c_str());
        std::printf("Rhythm Runner: the %s autopilot plays \"%s\". Close the window to quit.\n", ToString(made.mode),
                    level->result().songTitle.c_str());
    } else {
        // A player taps through the home screen themselves.
        engine.SetInputSource(input);
        GameStartupOptions start;
        start.songID = options.song;
        start.ownedSongOnly = true;
        start.backendUrl = options.backendUrl;
        startup.emplace(engine, scenes::RegisterGameScenes, start);
        if (!startup->Start()) return stopped(startup->error(), startup->songLocked());
        // A player closes the ads they see; the autopilot's player watches each one to its end.
        for (AdCardPresenter* card : engine.FindObjectsOfType<AdCardPresenter>(true)) card->autoWatch = false;
        if (startup->firstScene() == scenes::kGameplaySceneName)
            std::printf("Rhythm Runner: \"%s\". Click (or touch) to start, drag sideways to steer. Close the window to quit.\n",
                        CurrentSongTitle().c_str());
        else
            std::printf("Rhythm Runner: the home screen (\"%s\" is the current song). Click (or touch) to choose and "
                        "play; in a level drag sideways to steer. Close the window to quit.\n",
                        CurrentSongTitle().c_str());
    }
    std::fflush(stdout);

    if (level) level->Run();  // through the closing screens, as a player would
    // A screenshot that the level's end passed by will not come.
    const bool givingUp = screenshot.wanted() && options.exitAfterScreenshot && !screenshot.taken();
    while (!givingUp && !engine.quitRequested()) engine.RunFrame();

    engine.RemoveFrameHook(pumpHook);
    int exitCode = 0;
    if (screenshot.wanted() && !screenshot.taken()) {
        if (!screenshot.failed())
            engine::Log::Error(fmt::format("The screenshot was not taken: the level ended before song time {:g} s", options.screenshotAt));
        exitCode = 1;
    }
    // The progress is saved (also when the level ended before the screenshot) before the recording
    // is written: a side output that fails costs no song.
    return EndRun(engine, made.recorder.get(), exitCode);
}

}  // namespace rr::app

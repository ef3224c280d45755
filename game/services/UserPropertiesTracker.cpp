#include "game/services/UserPropertiesTracker.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/app/FirebaseManager.h"
#include "game/core/Development.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/services/AnalyticParams.h"

#include <algorithm>
#include <climits>
#include <string>

namespace rr {
namespace {

using T = UserPropertiesTracker;
// Every property the tracker knows, each mirrored to the Firebase property of the same name.
constexpr std::string_view kAllKeys[] = {
    T::AB, T::UID, T::BANNERADS_CLICK, T::BANNERADS_SHOW, T::FULLADS_CLICK, T::FULLADS_FINISH, T::FULLADS_SHOW,
    T::VIDEOADS_CLICK, T::VIDEOADS_FINISH, T::VIDEOADS_SHOW, T::LVL, T::SCREEN, T::SESSION, T::SESSION_DURATION,
    T::SONG_BUY, T::SONG_END, T::SONG_START, T::TOTAL_TIME, T::PLAY_TIME, T::CCOL, T::COWN, T::SCOL, T::SOWN,
};

engine::PreferenceStore& Prefs(const engine::Component& c) { return c.gameObject().engine().prefs(); }

}  // namespace

UserPropertiesTracker* UserPropertiesTracker::Instance() {
    UserPropertiesTracker* live = FirstInstance<UserPropertiesTracker>::Get();
    if (!live) engine::Log::Error("InterstitialManager instance is null, is this an error?");
    return live;
}

void UserPropertiesTracker::Awake() {
    if (!FirstInstance<UserPropertiesTracker>::Claim(*this)) return;
    for (std::string_view key : kAllKeys) keyMap.emplace(std::string(key), std::string(key));
    // Time in the app counts from now: were the first span to start at the first reading, the
    // time before the first pause (all of it, for a player who never pauses) would be lost.
    curTotalTime = Clock::now();
    // The engine's quitting event comes before any component's quit hook, so the time is written
    // before the storage flushes at quit, wherever the two were made.
    _quitting = gameObject().engine().applicationQuitting.AddListener([this] { CountAtQuit(); });
}

void UserPropertiesTracker::OnDestroy() {
    FirstInstance<UserPropertiesTracker>::Release(*this);
}

bool UserPropertiesTracker::SetProperty(std::string_view key, std::string_view value) {
    const auto it = keyMap.find(key);
    if (it == keyMap.end()) {
        engine::Log::Error(gameObject().name() + " you are not init for this key, and it not be tracked!");
        return false;
    }
    Development::Log("UserPropertiesTracker [" + std::string(key) + "] : " + std::string(value));
    if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->SetUserProperty(it->second, value);
    return true;
}

int UserPropertiesTracker::StoredCount(std::string_view key) const { return Prefs(*this).GetInt(key, 0); }

float UserPropertiesTracker::StoredSeconds(std::string_view key) const { return Prefs(*this).GetFloat(key, 0.0f); }

void UserPropertiesTracker::AddCount(std::string_view key) {
    const int stored = StoredCount(key);
    const int next = stored == INT_MAX ? stored : stored + 1;  // a counter stops at its largest value
    SetProperty(key, std::to_string(next));
    SingletonMono<PlayerPrefsStorage>::Instance()->SaveInt(std::string(key), next);  // flushed with the rest
}

void UserPropertiesTracker::AddSeconds(std::string_view key, double value) {
    const float sum = static_cast<float>(StoredSeconds(key) + value);
    SetProperty(key, ToText(sum));
    SingletonMono<PlayerPrefsStorage>::Instance()->SaveFloat(std::string(key), sum);
}

void UserPropertiesTracker::AddSongEnd() {
    AddCount(SONG_END);
    AddTimeSP(playTimePassed);
}

void UserPropertiesTracker::AddSongStart() {
    AddCount(SONG_START);
    curPlayTime = Clock::now();
}

void UserPropertiesTracker::SetLevel(int level) { SetProperty(LVL, std::to_string(level)); }
void UserPropertiesTracker::AddScreen(std::string_view screen) { SetProperty(SCREEN, screen); }
void UserPropertiesTracker::AddSessionDuration(double timeDuration) { SetProperty(SESSION_DURATION, ToText(timeDuration)); }
void UserPropertiesTracker::SetUID(std::string_view value) { SetProperty(UID, value); }

double UserPropertiesTracker::Diff(Clock::time_point& since) {
    const Clock::time_point now = Clock::now();
    const bool first = since == Clock::time_point{};
    // A clock set back gives no negative span: counted time never goes down.
    const double seconds = first ? 0.0 : std::max(0.0, std::chrono::duration<double>(now - since).count());
    since = now;
    return seconds;
}

void UserPropertiesTracker::OnApplicationPause(bool paused) {
    if (paused == paused_) return;  // a repeated pause would count the paused time
    paused_ = paused;
    if (paused)
        UpdateTotalPlayTime();
    else
        curTotalTime = Clock::now();
}

void UserPropertiesTracker::CountAtQuit() {
    if (!paused_) UpdateTotalPlayTime();  // quitting while paused: the pause has counted the span
}

}  // namespace rr

#pragma once
// UserPropertiesTracker: per-user counters and values (ads seen and clicked, songs, time in the
// app), each kept in the preference store under its property name and mirrored to a Firebase user
// property on every change. The first instance made becomes the instance; later ones remove
// themselves. Time in the app counts from the moment the instance is made to every pause and to
// quit; paused time is not counted.
// Writes go through the game's storage (PlayerPrefsStorage), so they are flushed with the rest at the
// next scene change or at quit, even in a run that saves nothing else.
// Does not: flush the preference store itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/FirstInstance.h"
#include "game/core/OwnedConnection.h"

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace rr {

class UserPropertiesTracker : public engine::Component {
    RR_COMPONENT(UserPropertiesTracker)

public:
    static constexpr std::string_view AB = "ab";
    static constexpr std::string_view UID = "uid";
    static constexpr std::string_view BANNERADS_CLICK = "bannerads_click";
    static constexpr std::string_view BANNERADS_SHOW = "bannerads_show";
    static constexpr std::string_view FULLADS_CLICK = "fullads_click";
    static constexpr std::string_view FULLADS_FINISH = "fullads_finish";
    static constexpr std::string_view FULLADS_SHOW = "fullads_show";
    static constexpr std::string_view VIDEOADS_CLICK = "videoads_click";
    static constexpr std::string_view VIDEOADS_FINISH = "videoads_finish";
    static constexpr std::string_view VIDEOADS_SHOW = "videoads_show";
    static constexpr std::string_view LVL = "lvl";
    static constexpr std::string_view SCREEN = "screen";
    static constexpr std::string_view SESSION = "session";
    static constexpr std::string_view SESSION_DURATION = "session_duration";
    static constexpr std::string_view SONG_BUY = "song_buy";
    static constexpr std::string_view SONG_END = "song_end";
    static constexpr std::string_view SONG_START = "song_start";
    static constexpr std::string_view TOTAL_TIME = "total_time";
    static constexpr std::string_view PLAY_TIME = "play_time";
    static constexpr std::string_view CCOL = "ccol";
    static constexpr std::string_view COWN = "cown";
    static constexpr std::string_view SCOL = "scol";
    static constexpr std::string_view SOWN = "sown";

    using Clock = std::chrono::system_clock;

    /// The instance; null, with an error line, when there is none.
    static UserPropertiesTracker* Instance();

    /// Mirrors `value` to the Firebase user property of `key`: true for a known key, else an error
    /// line and false.
    bool SetProperty(std::string_view key, std::string_view value);

    void AddBannerAdsClickCount() { AddCount(BANNERADS_CLICK); }
    void AddBannerAdsShowCount() { AddCount(BANNERADS_SHOW); }
    void AddInterstitialClickCount() { AddCount(FULLADS_CLICK); }
    void AddInterstitialFinishCount() { AddCount(FULLADS_FINISH); }
    void AddInterstitialShowCount() { AddCount(FULLADS_SHOW); }
    void AddRewardVideoClickCount() { AddCount(VIDEOADS_CLICK); }
    void AddRewardVideoFinishCount() { AddCount(VIDEOADS_FINISH); }
    void AddRewardVideoShowCount() { AddCount(VIDEOADS_SHOW); }
    void AddSessionCount() { AddCount(SESSION); }
    void AddSongBuy() { AddCount(SONG_BUY); }
    void AddSownCount() { AddCount(SOWN); }
    /// Counts a song's end and adds the play time passed to "play_time".
    void AddSongEnd();
    /// Counts a song's start and starts its play time.
    void AddSongStart();

    void SetLevel(int level);
    void AddScreen(std::string_view screen);
    void AddSessionDuration(double timeDuration);
    void SetUID(std::string_view value);
    void SetABTestting(std::string_view /*value*/) {}

    void AddTotalPlayTime(double value) { AddSeconds(TOTAL_TIME, value); }
    void AddTimeSP(double value) { AddSeconds(PLAY_TIME, value); }
    void AddPlayTimePass(float time) { playTimePassed += time; }
    /// Adds the time in the app since the last reading to "total_time".
    void UpdateTotalPlayTime() { AddTotalPlayTime(GetDiffTotalDateTime()); }
    /// Seconds since the last reading (0 on the first), and starts a new span now.
    double GetDiffTotalDateTime() { return Diff(curTotalTime); }
    double GetDiffPlayDateTime() { return Diff(curPlayTime); }

    /// The stored value of a counter (0 when absent).
    int StoredCount(std::string_view key) const;
    /// The stored value of "total_time" or "play_time" (0 when absent).
    float StoredSeconds(std::string_view key) const;

    std::map<std::string, std::string, std::less<>> keyMap;
    Clock::time_point curTotalTime{};
    Clock::time_point curPlayTime{};
    float playTimePassed = 0.0f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void CountAtQuit();
    void AddCount(std::string_view key);
    void AddSeconds(std::string_view key, double value);
    static double Diff(Clock::time_point& since);

    bool paused_ = false;
    OwnedConnection _quitting;
};

}  // namespace rr

/*
 * Carries the start-up settings from the shipped JSON to the outside services in two stages. Start
 * parses the text, brings up the main-thread dispatcher and Firebase, then leaves ads and
 * attribution to ServiceRoutine, which runs after a short wait. errorConfig is the link between
 * the stages: a failed read in the first cancels the second, while Firebase starts either way.
 * Beside that chain, two Firebase listeners held from OnEnable to OnDisable register the remote
 * defaults and log the values read back.
 */
#include "game/app/GameInitialManager.h"

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/DoOnMainThread.h"
#include "game/app/FirebaseManager.h"
#include "game/core/Development.h"
#include "game/services/AppsFlyerService.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/services/ads/AdHelper.h"

#include <exception>
#include <system_error>
#include <string>

namespace rr {
namespace {

// The settings are a handful of short members.
constexpr std::uintmax_t kMaxSettingBytes = 1u << 20;

}  // namespace

// A null result is not fatal to the caller: Start turns a null settingJson into errorConfig, and
// the run goes on without ads and attribution.
std::shared_ptr<const engine::TextAsset> GameInitialManager::LoadSettingJson(const std::filesystem::path& streamingAssetsPath) {
    const std::filesystem::path file =
        streamingAssetsPath / "AssetBundle" / "Android" / std::string(kSettingArchive) / std::string(kSettingFile);
    std::error_code ec;
    // The error_code overload reports a file-system failure as false instead of throwing, so a
    // path that cannot be examined counts as a missing file.
    if (!std::filesystem::exists(file, ec)) return nullptr;  // the service routine says so (errorConfig)
    try {
        // The size cap handed to the reader is 1 << 20 = 1,048,576 bytes. Whatever standard
        // exception the read or the decoding throws ends as one error line and nullptr.
        return engine::asset_detail::DecodeText("BuildSetting", engine::asset_detail::ReadAssetFile(file, kMaxSettingBytes), true);
    } catch (const std::exception& e) {
        engine::Log::Error("The start-up settings " + file.string() + " cannot be read: " + e.what());
        return nullptr;
    }
}

std::string GameInitialManager::BackendUrl() const {
    // Presence decides, not content: an override of "" still wins over the settings' address and
    // yields "", which keeps the run offline.
    if (backendUrlOverride) return *backendUrlOverride;
    return initSettingData ? initSettingData->backend_url : std::string();
}

void GameInitialManager::ShowLog(std::string_view text) const {
    if (IsCanShowLog()) engine::Log::Warning("GameInitialManager->" + std::string(text));
}

void GameInitialManager::ShowGM(bool isShow) {
    if (engine::GameObject* console = gmCommand.get()) console->SetActive(isShow);
}

void GameInitialManager::OnEnable() {
    // Both lambdas capture this, so the connections are kept in members and cut in OnDisable;
    // otherwise the static events would go on calling a component that is switched off.
    _fetchListener = FirebaseManager::onRemoteConfigFetchComplete.AddListener(
        [this](bool result) { OnRemoteConfigFetchComplete(result); });
    _dependencyListener = FirebaseManager::onCheckFirebaseDependencyFinish.AddListener(
        [this](bool result) { CheckFirebaseDependencyFinish(result); });
}

void GameInitialManager::OnDisable() {
    _fetchListener.Disconnect();
    _dependencyListener.Disconnect();
}

void GameInitialManager::Start() {
    if (settingJson) {
        try {
            // When Parse throws, the assignment does not happen and initSettingData stays empty.
            // IsCanShowLog then remains true, which lets the message in ServiceRoutine through.
            initSettingData = InitialSettingData::Parse(settingJson->text());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Vel GameInitialManager Exception:") + e.what());
            errorConfig = true;
        }
    }
    // Covers the missing asset as well as the failed parse. After this line a false errorConfig
    // means that initSettingData holds a value.
    if (!settingJson || !initSettingData) errorConfig = true;
    DoOnMainThread::Initial();
    if (FirebaseManager* firebase = FirebaseManager::Instance()) {
        // The address is set ahead of Init so that Init already finds it. With failed settings it
        // is the override, or "" without one.
        firebase->backendUrl = BackendUrl();
        firebase->Init();
    }
    StartCoroutine(ServiceRoutine());
    ShowGM(false);
}

engine::Routine GameInitialManager::ServiceRoutine() {
    engine::WaitForSeconds wait{0.1f};
    // Start has finished by the time this resumes, so errorConfig has its final value when it is
    // tested below.
    co_await wait;
    if (errorConfig) {
        ShowLog("Vel Cannot Initial any Service dueto Error setting Json, please drag BuildGame/BuildSetting.json to "
                "GameInitialManager->settingJson");
        co_return;
    }
    InitialService();
}

void GameInitialManager::InitialService() {
    // The method is public and can be called without going through ServiceRoutine, so it checks
    // for settings itself and does nothing without them.
    if (!initSettingData) return;
    ShowLog("GameInitialManager:InitialService");
    // The switch comes before the first Development::Log here, so that the line below already
    // obeys enable_log_analytics.
    Development::SetActiveLog(initSettingData->enable_log_analytics);
    Development::Log("==> firebase remote key ironsoucre ");
    // Each service is optional: one without an instance in the scene is passed over, and the other
    // still starts.
    if (AdHelper* ads = AdHelper::InstanceOrNull())
        ads->Initialize(initSettingData->ironsrc_android_key, UserPropertiesTracker::Instance());
    if (AppsFlyerService* attribution = AppsFlyerService::InstanceOrNull()) attribution->Init();
    ShowLog("Finish Initilal all third party services");
}

// On false no defaults are registered, and nothing here tries again.
void GameInitialManager::CheckFirebaseDependencyFinish(bool result) {
    if (result) SetDefaultValueForRemoteConfig();
}

// The explicit std::int64_t and std::string fix the kind of each value rather than leaving it to a
// conversion. Nine of these keys are read back by name in OnRemoteConfigFetchComplete, so a
// renamed key must change in both places; the four booleans are not read there.
RemoteConfigDefaults GameInitialManager::RemoteConfigDefaultValues() {
    // Placeholders of the right shapes: the real identifiers belong to whoever publishes the game.
    return {
        {"vel_test_value", std::string("default value")},
        {"default_max_games_between_interstitial_ads", std::int64_t{1}},
        {"delay_in_seconds_between_interstitial_ads", 2.0},
        {"variable_not_setup_in_remote_config", std::string("not setup variable")},
        {"ios_team_developer_id", std::string("TEAM000TST")},
        {"appsflyer_ios_itune_app_id", std::string("1000000001")},
        {"appsflyer_dev_key", std::string("RemoteDefaultDevKey000")},
        {"enable_log_analytics", true},
        {"enable_appsflyer", true},
        {"is_intertitial_reward_active", false},
        {"is_banner_active", true},
        {"ironsrc_ios_key", std::string("0000beef")},
        {"ironsrc_android_key", std::string("0000cafe")},
    };
}

void GameInitialManager::SetDefaultValueForRemoteConfig() {
    Development::Log("GameInitialManager->SetDefaultValueForRemoteConfig", LogType::Warning);
    if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->SetRemoteConfigDefaults(RemoteConfigDefaultValues());
}

// The result is only logged. The values are read after a failed fetch too, since earlier values or
// the defaults can still be in force.
void GameInitialManager::OnRemoteConfigFetchComplete(bool result) {
    Development::Log(std::string("GameInitialManager->OnRemoteConfigFetchComplete:") + (result ? "True" : "False"), LogType::Warning);
    const FirebaseManager* firebase = FirebaseManager::Instance();
    if (!firebase) return;
    const std::string testValue = firebase->GetStringValueRemoteConfig("vel_test_value");
    // The service hands over text, so both numbers are parsed here and turned back into text for
    // the log line, which therefore shows what a reader of the number would get.
    const std::int64_t maxGames = ReadRemoteConfigInt64(firebase->GetStringValueRemoteConfig("default_max_games_between_interstitial_ads"));
    const double delay = ReadRemoteConfigDouble(firebase->GetStringValueRemoteConfig("delay_in_seconds_between_interstitial_ads"));
    const std::string notSetUp = firebase->GetStringValueRemoteConfig("variable_not_setup_in_remote_config");
    const std::string teamId = firebase->GetStringValueRemoteConfig("ios_team_developer_id");
    const std::string appId = firebase->GetStringValueRemoteConfig("appsflyer_ios_itune_app_id");
    // Read as the service is asked for them, and dropped: keys are never written out.
    (void)firebase->GetStringValueRemoteConfig("appsflyer_dev_key");
    (void)firebase->GetStringValueRemoteConfig("ironsrc_ios_key");
    (void)firebase->GetStringValueRemoteConfig("ironsrc_android_key");
    Development::Log("Get Remote Config ==>" + testValue + "," + std::to_string(maxGames) + "," + RemoteConfigText(delay) + "," +
                     notSetUp + "," + teamId + "," + appId);
}

}  // namespace rr

/*
 * Holds the event names as compile-time string views over literals, so a caller can keep or pass
 * one on without copying it or minding its lifetime. AdHelper sends its ad events with literals of
 * its own instead of these constants, so a changed ad name has to be changed in both places.
 */
#pragma once
// AnalyticsEventConst: the names of the game's analytics events, and of the ad events AdHelper
// sends (each ad event's constant is spelt like its name).
// Does not: list the parameters (each caller builds its own).

#include <string_view>

namespace rr {

struct AnalyticsEventConst {
    static constexpr std::string_view song_start = "song_start";
    static constexpr std::string_view song_end = "song_end";
    static constexpr std::string_view song_result = "song_result";
    static constexpr std::string_view song_fail = "song_fail";
    static constexpr std::string_view tutorial = "tutorial";
    static constexpr std::string_view tutorial_start = "tutorial_start";
    static constexpr std::string_view tutorial_finish = "tutorial_finish";
    // The one constant here whose spelling differs from the text it holds, so search for both when
    // tracing the event.
    static constexpr std::string_view ubutton_clickid = "button_click";
    static constexpr std::string_view share = "share";
    static constexpr std::string_view item_buy = "item_buy";
    static constexpr std::string_view currency_income = "currency_income";
    static constexpr std::string_view item_usage = "item_usage";
    static constexpr std::string_view status_change = "status_change";
    static constexpr std::string_view level_up = "level_up";

    // Interstitials.
    static constexpr std::string_view FullAds_Show_Ready = "FullAds_Show_Ready";
    static constexpr std::string_view FullAds_Click = "FullAds_Click";
    static constexpr std::string_view FullAds_Request = "FullAds_Request";
    // AdHelper sends this after the first provider's show call has returned, whether or not an ad
    // appeared.
    static constexpr std::string_view fullads_user_all_show = "fullads_user_all_show";
    static constexpr std::string_view FullAds_Request_Success = "FullAds_Request_Success";
    static constexpr std::string_view FullAds_Request_Failed = "FullAds_Request_Failed";
    static constexpr std::string_view FullAds_Show = "FullAds_Show";
    static constexpr std::string_view FullAds_Show_Failed = "FullAds_Show_Failed";
    static constexpr std::string_view FullAds_Finish = "FullAds_Finish";
    // Sent when the timeout retries run out or when the last interstitial provider in the list has
    // failed.
    static constexpr std::string_view FullAds_Show_NotReady = "FullAds_Show_NotReady";
    // Rewarded videos.
    static constexpr std::string_view VideoAds_Show_Ready = "VideoAds_Show_Ready";
    static constexpr std::string_view VideoAds_Request = "VideoAds_Request";
    static constexpr std::string_view VideoAds_Click = "VideoAds_Click";
    static constexpr std::string_view VideoAds_Show = "VideoAds_Show";
    // Marks the end of playback only; VideoAds_Finish is the event that goes with an earned
    // reward.
    static constexpr std::string_view VideoAds_End = "VideoAds_End";
    static constexpr std::string_view VideoAds_Finish = "VideoAds_Finish";
    static constexpr std::string_view VideoAds_Show_Failed = "VideoAds_Show_Failed";
    static constexpr std::string_view VideoAds_Show_NotReady = "VideoAds_Show_NotReady";
    // Sent when loading times out, and only if the request had a failure callback.
    static constexpr std::string_view VideoAds_Request_Failed = "VideoAds_Request_Failed";
    // Banners.
    static constexpr std::string_view bannerads_show = "bannerads_show";
    static constexpr std::string_view bannerads_click = "bannerads_click";
};

}  // namespace rr

#pragma once
// InHouseEventCallback: the texts the cross-promotion plugin reports to
// InHouseCrossPromotionHelper::LogEvent, each equal to its name.
// Does not: say what a report does (the helper decides).

namespace rr::InHouseEventCallback {

inline constexpr const char* Cpro_init_fail = "Cpro_init_fail";
inline constexpr const char* Cpro_loaded = "Cpro_loaded";
inline constexpr const char* Cpro_error = "Cpro_error";
inline constexpr const char* Cpro_Request = "Cpro_Request";
inline constexpr const char* fullads_init = "fullads_init";
inline constexpr const char* fullads_show = "fullads_show";
inline constexpr const char* fullads_click = "fullads_click";
inline constexpr const char* fullads_close = "fullads_close";
inline constexpr const char* fullads_end = "fullads_end";
inline constexpr const char* fullads_error = "fullads_error";
inline constexpr const char* videoads_init = "videoads_init";
inline constexpr const char* videoads_show = "videoads_show";
inline constexpr const char* videoads_click = "videoads_click";
inline constexpr const char* videoads_close = "videoads_close";
inline constexpr const char* videoads_end = "videoads_end";
inline constexpr const char* videoads_error = "videoads_error";
inline constexpr const char* bannerads_show = "bannerads_show";
inline constexpr const char* bannerads_click = "bannerads_click";
inline constexpr const char* bannerads_close = "bannerads_close";

}  // namespace rr::InHouseEventCallback

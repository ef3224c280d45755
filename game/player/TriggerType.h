#pragma once
// TriggerType: what a trigger volume the runner touches stands for, told by the volume's physics
// layer. The runner's sensor classifies every contact into one of these; the track, the runner's
// moves, the score and the music react to them.

#include <cstdint>

namespace rr {

enum class TriggerType : std::int32_t {
    BeforeWallTrigger = 0,            ///< layer "BeforeWallTrigger"
    BeforeEnterMusicNoteTrigger = 1,  ///< layer "BeforeEnterMusicNoteTrigger"
    MusicNoteTrigger = 2,             ///< layer "MusicNoteTrigger"
    BeforeEnterPlatformTrigger = 3,   ///< layer "BeforeEnterPlatformTrigger"
    PlatformTrigger = 4,              ///< layer "InPlatformTrigger"
    AfterLeavePlatformTrigger = 5,    ///< layer "AfterLeavePlatformTrigger"
    DeathTrigger = 6,                 ///< layer "DeathTrigger"
    WinTrigger = 7,                   ///< layer "WinTrigger"
    StopTrigger = 8,                  ///< layer "StopTrigger"
    BeginTrigger = 9,                 ///< layer "BeginTrigger"
    Undefined = 10,                   ///< any other layer
};

/// The kind's name ("PlatformTrigger", ...), for logs and tools.
constexpr const char* ToString(TriggerType type) {
    switch (type) {
        case TriggerType::BeforeWallTrigger: return "BeforeWallTrigger";
        case TriggerType::BeforeEnterMusicNoteTrigger: return "BeforeEnterMusicNoteTrigger";
        case TriggerType::MusicNoteTrigger: return "MusicNoteTrigger";
        case TriggerType::BeforeEnterPlatformTrigger: return "BeforeEnterPlatformTrigger";
        case TriggerType::PlatformTrigger: return "PlatformTrigger";
        case TriggerType::AfterLeavePlatformTrigger: return "AfterLeavePlatformTrigger";
        case TriggerType::DeathTrigger: return "DeathTrigger";
        case TriggerType::WinTrigger: return "WinTrigger";
        case TriggerType::StopTrigger: return "StopTrigger";
        case TriggerType::BeginTrigger: return "BeginTrigger";
        case TriggerType::Undefined: return "Undefined";
    }
    return "Undefined";
}

}  // namespace rr

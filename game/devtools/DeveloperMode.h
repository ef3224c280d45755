#pragma once
// DeveloperMode: whether the developers' aids show: the level's note-index field and Jump button
// and the frame-rate meter (which the player's settings can also show). Off for players. The character screen's hidden five-tap button switches
// it, and the choice is kept in the preference store ("developer_mode") across runs; `--developer`
// turns it on for one run without storing it.
// Does not: change what the game does, only what it shows.

namespace engine {
class GameObject;
}

namespace rr {

class DeveloperMode {
public:
    inline static const char* kPreferenceKey = "developer_mode";

    /// On when this run was started with it, or the stored choice says so.
    static bool IsOn();
    /// Stores the choice and shows or hides the frame-rate meter with it.
    static void Set(bool on);
    static void Toggle() { Set(!IsOn()); }
    /// On for this run only (`--developer`); the stored choice is left as it is.
    static void SetForThisRun(bool on) { forThisRun_ = on; }

    /// For a scene being built: shows `aids` (a screen's developer part; may be null) only in
    /// developer mode, and the frame-rate meter with them.
    static void ShowAids(engine::GameObject* aids);
    /// Shows the frame-rate meter in developer mode or when the player's settings ask for it, and
    /// hides a meter neither wants.
    static void UpdateMeter();

private:
    inline static bool forThisRun_ = false;
};

}  // namespace rr

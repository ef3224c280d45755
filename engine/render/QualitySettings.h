#pragma once
// QualitySettings: the graphics quality levels and the one in force. Each level says how the world
// is drawn: the multisampling of the window's frame, the share of the render resolution the 3D
// passes are drawn at (then stretched over the window; the user interface is always drawn sharp)
// and the share of each particle burst that is emitted. The Renderer reads the level every frame,
// the particle systems at every burst, so a change shows from the next frame on.
// Levels: 0 "Low" (no multisampling, half resolution, a quarter of the particles), 1 "Medium" (2x,
// three quarters, half), 2 "High" (4x, full, all). High is in force at start.
// One set for the process (as there is one engine at a time), reached through current().
// Does not: draw, or keep the choice across runs.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    int msaaSamples = 0;          ///< samples per pixel; 0 none
    float resolutionScale = 1.0f; ///< of the render resolution, for the 3D passes (0 to 1]
    float particleScale = 1.0f;   ///< of each burst's count (0 to 1]
};

class QualitySettings {
public:
    static QualitySettings& current();

    QualitySettings();

    const std::vector<QualityLevel>& levels() const { return levels_; }
    int GetQualityLevel() const { return index_; }
    const QualityLevel& level() const { return levels_[static_cast<std::size_t>(index_)]; }
    /// Puts level `index` in force; false (nothing changes) for an index that names no level.
    bool SetQualityLevel(int index);
    /// The particles a burst of `count` emits at this level: at least one when count is positive.
    std::int32_t ParticleCount(std::int32_t count) const;

    /// The highest level, in force at start.
    static constexpr int kDefaultLevel = 2;

private:
    std::vector<QualityLevel> levels_;
    int index_ = kDefaultLevel;
};

}  // namespace engine

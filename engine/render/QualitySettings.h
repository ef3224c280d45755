#pragma once
// QualitySettings: the graphics quality levels and the one in force. Each level says how the world
// is drawn: the multisampling of the window's frame, the share of the render resolution the 3D
// passes are drawn at (then stretched over the window; the user interface is always drawn sharp)
// and the share of each particle burst that is emitted. The Renderer reads the level every frame,
// the particle systems at every burst, so a change shows from the next frame on.
// Levels: 0 "Low" (no multisampling, half resolution, a quarter of the particles), 1 "Medium" (2x,
// three quarters, half), 2 "High" (4x, full, all). High is in force at start.
// A window of more than kMultisampledPixelsMax pixels (unless set otherwise) draws without multisampling at every level:
// on a software renderer (Mesa's llvmpipe) 4x at a phone's 1080 x 1920 takes well over half of
// every frame (the samples are stored, filled and resolved for the whole window, the interface
// included), and an offscreen multisampled world costs more still. Such a window is opened without
// samples (WindowMultisamples), as samples the window has are paid for whether drawn with or not.
// One set for the process (as there is one engine at a time), reached through current().
// Does not: draw, or keep the choice across runs.

#include <glm/glm.hpp>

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

    /// The samples the level in force draws a window of `drawable` pixels with: its own up to
    /// kMultisampledPixelsMax pixels, none above.
    int MultisamplesFor(glm::ivec2 drawable) const;
    /// The samples to open a window of `drawable` pixels with: what the highest level would draw
    /// it with (so every level can be chosen later), none above kMultisampledPixelsMax.
    int WindowMultisamples(glm::ivec2 drawable) const;

    /// Windows of more pixels draw without multisampling (kMultisampledPixelsMax unless set; the
    /// window benchmark sets no cap to compare with multisampling at any size).
    void SetMultisampledPixelsMax(long pixels) { multisampledPixelsMax_ = pixels; }
    long multisampledPixelsMax() const { return multisampledPixelsMax_; }

    /// The highest level, in force at start.
    static constexpr int kDefaultLevel = 2;
    /// The most pixels a window may have and still be multisampled (1280 x 800; 540 x 960 is
    /// about half of it, 1080 x 1920 twice).
    static constexpr long kMultisampledPixelsMax = 1280L * 800L;

private:
    bool Multisampled(glm::ivec2 drawable) const;

    std::vector<QualityLevel> levels_;
    int index_ = kDefaultLevel;
    long multisampledPixelsMax_ = kMultisampledPixelsMax;
};

}  // namespace engine

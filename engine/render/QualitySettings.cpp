/*
 * Holds the table of quality levels and turns the one in force into sample and particle counts.
 * Both sample queries share the pixel cap in Multisampled(), so they agree on which windows get
 * none. SetQualityLevel() guards the index that level() uses unchecked.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

QualitySettings& QualitySettings::current() {
    static QualitySettings settings;
    return settings;
}

QualitySettings::QualitySettings()
    : levels_{{"Low", 0, 0.5f, 0.25f}, {"Medium", 2, 0.75f, 0.5f}, {"High", 4, 1.0f, 1.0f}} {}

bool QualitySettings::SetQualityLevel(int index) {
    if (index < 0 || index >= static_cast<int>(levels_.size())) return false;
    index_ = index;
    return true;
}

bool QualitySettings::Multisampled(glm::ivec2 drawable) const {
    // The cap is inclusive: by default 1280 x 800 passes, 1080 x 1920 does not.
    return static_cast<long>(std::max(drawable.x, 0)) * std::max(drawable.y, 0) <= multisampledPixelsMax_;
}

int QualitySettings::MultisamplesFor(glm::ivec2 drawable) const {
    return Multisampled(drawable) ? level().msaaSamples : 0;
}

int QualitySettings::WindowMultisamples(glm::ivec2 drawable) const {
    int most = 0;
    for (const QualityLevel& l : levels_) most = std::max(most, l.msaaSamples);
    return Multisampled(drawable) ? most : 0;
}

std::int32_t QualitySettings::ParticleCount(std::int32_t count) const {
    if (count <= 0) return 0;
    const auto scaled = static_cast<std::int32_t>(std::lround(static_cast<double>(count) * level().particleScale));
    // At Low, 12 becomes 3, while 1 rounds to 0 and is raised to 1.
    return std::clamp(scaled, 1, count);
}

}  // namespace engine

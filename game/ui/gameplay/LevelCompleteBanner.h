#pragma once
// LevelCompleteBanner: the short "Level complete" banner a won level shows, with the stars the run
// reached, before the interstitial and the reward wheel. It shows itself, waits kShownSeconds of
// game time and hides itself again, then tells its caller to go on.
// Does not: play sounds or decide when a level is won (the result screen asks it to show).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace rr {

class LevelCompleteBanner final : public engine::Component {
    RR_COMPONENT(LevelCompleteBanner)
public:
    static constexpr float kShownSeconds = 1.5f;
    static constexpr const char* kText = "Level complete";

    // Scene data.
    engine::Ref<engine::Text> txtTitle;
    std::vector<engine::Ref<engine::Image>> imgStars;  ///< the filled stars, in order

    /// Shows the banner with `stars` filled stars; `then` runs once it has hidden itself.
    void Show(int stars, std::function<void()> then);
    bool isShown() const;

protected:
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine HideLater();

    std::function<void()> _then;
};

}  // namespace rr

#pragma once
// UIUtils: small stateless helpers for user-interface elements.
// Does not: animate (the tween facility does).

namespace engine {
class Image;
}

namespace rr {

class UIUtils {
public:
    /// Keeps the image's colour and sets its alpha.
    static void SetImageAlpha(engine::Image& imgStar, float alpha);
};

}  // namespace rr

/*
 * Value types for an adapter's banner calls. A size is either one of four named kinds or a custom
 * width and height.
 */
#pragma once
// Banner sizes and positions as the ad adapters take them.

#include <cstdint>
#include <string>
#include <utility>

namespace rr {

class AdsBannerSize {
public:
    // The named sizes use the private constructor, which sets only the description. Width() and
    // Height() stay 0 for them, so Description() is what tells BANNER from LARGE.
    static AdsBannerSize BANNER() { return AdsBannerSize("BANNER"); }
    static AdsBannerSize LARGE() { return AdsBannerSize("LARGE"); }
    static AdsBannerSize RECTANGLE() { return AdsBannerSize("RECTANGLE"); }
    static AdsBannerSize SMART() { return AdsBannerSize("SMART"); }

    /// A custom size; its description is "CUSTOM".
    AdsBannerSize(std::int32_t width, std::int32_t height) : width_(width), height_(height), description_("CUSTOM") {}

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    const std::string& Description() const { return description_; }

private:
    explicit AdsBannerSize(std::string description) : description_(std::move(description)) {}

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::string description_;
};

enum class AdsBannerPosition : std::int32_t { TOP = 1, BOTTOM = 2 };

}  // namespace rr

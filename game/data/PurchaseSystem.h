#pragma once
// PurchaseSystem: every acquisition of a content runs through one flow — refuse a one-time content
// already owned, collect the price (nothing, a rewarded video, or gems), record ownership, announce
// the purchase, report analytics, and tell the caller the outcome. Nothing is persisted here:
// ownership and balance reach the disk with the player record at the next flush.
// One instance per run, reached through SingletonMono.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/AContent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

class PurchaseSystem final : public engine::Component {
    RR_COMPONENT(PurchaseSystem)

public:
    enum class PurchaseStatus : std::int32_t {
        Success = 0,
        FailAlreadyPurchased = 1,      ///< a one-time content already owned; nothing happens
        FailNotEnoughGem = 2,          ///< the balance is below the price
        FailNotHaveAnyAdsToWatch = 3,  ///< no rewarded video, or not watched to the end
        FailUnknown = 5,               ///< a pricing model the game does not know
    };
    /// (status, fail reason); the reason is always none.
    using PurchaseCallback = std::function<void(PurchaseStatus, const std::optional<std::string>&)>;

    /// The notice (NoticeService) raised when the balance is below the price.
    static constexpr std::string_view kNotEnoughGemsMessage = "You don't have enough Gems!";

    /// Raised with each content acquired; the home header refreshes its gem counter.
    engine::Event<const AContent&> OnContentPurchased;

    /// Whether the player owns `content` (its content ID is among the owned contents).
    bool HasPurchased(const AContent& content) const;
    /// Starts acquiring `content`. `onCompleted` (may be empty) gets the outcome — for a video,
    /// later, when the ad service reports back.
    void PurchaseContent(std::shared_ptr<const AContent> content, PurchaseCallback onCompleted);

    static std::string_view StatusName(PurchaseStatus status);

private:
    void OnPurchaseCompleted(const std::shared_ptr<const AContent>& content, PurchaseStatus status,
                             const PurchaseCallback& onCompleted);
};

}  // namespace rr

#pragma once
// ANALYTIC_MODULE: which analytics back ends receive an event. CE is the engine's own analytics,
// FB Firebase Analytics, AF the AppsFlyer attribution service. There is no Facebook back end: the
// Facebook part of a module sends nothing.

#include <cstdint>

namespace rr {

enum class ANALYTIC_MODULE : std::int32_t {
    ALL = 0,                        ///< CE, FB, AF
    OSTREL = 1,                     ///< CE
    FIREBASE = 2,                   ///< FB
    APPSFLYER = 3,                  ///< AF
    FACEBOOK = 4,                   ///< CE, FB, AF
    OSTREL_FIREBASE = 5,            ///< CE, FB
    OSTREL_APPFLYER = 6,            ///< CE, AF
    OSTREL_FACEBOOK = 7,            ///< CE (its Facebook part sends nothing)
    OSTREL_FIREBASE_APPSFLYER = 8,  ///< CE, FB, AF
    OSTREL_APPFLYER_FACEBOOK = 9,   ///< CE, AF
    OSTREL_FACEBOOK_FIREBASE = 10,  ///< CE, FB
    ALL_EXCLUDE_APPSFLYER = 11,     ///< CE, FB: every game event
};

/// The back ends a module sends to. Any value outside the enumeration is treated like ALL.
struct AnalyticReceivers {
    bool engineAnalytics = false;
    bool firebase = false;
    bool appsFlyer = false;

    friend bool operator==(const AnalyticReceivers&, const AnalyticReceivers&) = default;
};

AnalyticReceivers ReceiversOf(ANALYTIC_MODULE module);

}  // namespace rr

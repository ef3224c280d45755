/*
 * Turns a module into three flags, in the order engine analytics, Firebase, AppsFlyer, which
 * LogEvent reads to pick its legs.
 */
#include "game/services/AnalyticModule.h"

namespace rr {

AnalyticReceivers ReceiversOf(ANALYTIC_MODULE module) {
    using M = ANALYTIC_MODULE;
    switch (module) {
        case M::OSTREL: return {true, false, false};
        case M::FIREBASE: return {false, true, false};
        case M::APPSFLYER: return {false, false, true};
        case M::OSTREL_FIREBASE:
        case M::OSTREL_FACEBOOK_FIREBASE:
        case M::ALL_EXCLUDE_APPSFLYER: return {true, true, false};
        case M::OSTREL_APPFLYER:
        case M::OSTREL_APPFLYER_FACEBOOK: return {true, false, true};
        // No caller uses it; like its siblings it reaches the engine's analytics.
        case M::OSTREL_FACEBOOK: return {true, false, false};
        case M::ALL:
        case M::FACEBOOK:
        case M::OSTREL_FIREBASE_APPSFLYER: break;
    }
    // Reached by the cases that break and by a value no case matches: a module cast from 12 gets
    // all three.
    return {true, true, true};
}

}  // namespace rr

#pragma once
// Puts the simulated ad network, configured as a test asks, behind the ad layer of a run that the
// test is about to start: the network joins the ad layer's object as the loading scene is built,
// before the start-up initialises the ad layer, so it keeps this configuration. Keep the returned
// connection for as long as the run may build its loading scene.

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/ads/sim/SimAdNetwork.h"

#include <gtest/gtest.h>

namespace rr::test {

[[nodiscard]] inline engine::ScopedConnection UseSimulatedAdNetwork(engine::Engine& engine, const SimAdSettings& settings) {
    return engine.scenes().sceneLoaded.AddListener([settings](const engine::Scene& scene) {
        if (scene.name != "Loading") return;
        AdHelper* ads = AdHelper::InstanceOrNull();
        if (!ads) {
            ADD_FAILURE() << "the loading scene has no ad layer";
            return;
        }
        if (ads->gameObject().GetComponent<SimAdNetwork>()) return;
        ads->gameObject().AddComponent<SimAdNetwork>().Configure(settings);
    });
}

}  // namespace rr::test

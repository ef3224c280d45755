/*
 * Keeps two counts, the one on display and the one aimed for, and closes the gap between them
 * through the scene's gem burst. PlayEffectIfNeeded reads the balance, converts the counter's
 * place to screen pixels and asks the splitter for the difference. The splitter's two events then
 * drive the text: one step per arrival, then a final set to the balance. That last step makes the
 * text right even when fewer arrivals were raised than gems were asked for.
 */
#include "game/ui/gems/AccountGemPresenter.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/ui/gems/VFXGemSplitter.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace rr {

std::int32_t AccountGemPresenter::Balance() {
    const PlayerData* data = SingletonMono<PlayerData>::Instance();
    return data ? data->playerRecord.gemCount : 0;
}

void AccountGemPresenter::Awake() {
    if (VFXGemSplitter* splitter = SingletonMono<VFXGemSplitter>::Instance()) {
        _oneReturned = splitter->OnOneGemReturned.AddListener([this] { OnOneGemReturned(); });
        _allReturned = splitter->OnAllGemsReturned.AddListener([this] { OnAllGemsReturned(); });
    }
    // Both counts start at the balance, so gems owned already show at once, without a burst.
    _currentGem = _targetGem = Balance();
    UpdateUI(false);
}

// The builder gives the text after adding the counter: shown again before the first frame.
void AccountGemPresenter::Start() { UpdateUI(false); }

void AccountGemPresenter::OnDestroy() {
    _oneReturned.Disconnect();
    _allReturned.Disconnect();
}

void AccountGemPresenter::PlayEffectIfNeeded() {
    _targetGem = Balance();
    if (_currentGem >= _targetGem) {
        // A spent balance drops at once.
        _currentGem = _targetGem;
        UpdateUI(false);
        return;
    }
    const engine::Input& input = gameObject().engine().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    // On a 540 x 960 screen the default (84, 1832.7) becomes (42, 916.35).
    const glm::vec2 point{effectDestination.x * width / 1080.0f, effectDestination.y * height / 1920.0f};
    engine::Log::Info(fmt::format("{} x {} -> ({}, {})", width, height, point.x, point.y));
    VFXGemSplitter* splitter = SingletonMono<VFXGemSplitter>::Instance();
    // Without a splitter the display keeps its old count, and a later call finds the same gap
    // again.
    if (!splitter) return;
    splitter->SetDestination(point);
    splitter->Split(_targetGem - _currentGem);
}

void AccountGemPresenter::UpdateUI(bool withAnimation) {
    if (txtGemCount) txtGemCount->text = std::to_string(_currentGem);
    if (!withAnimation || !gem) return;
    engine::Transform& icon = *gem;
    // Arrivals can come faster than a pulse lasts, so the running one is ended before a new one
    // scales the same icon.
    engine::tween::Complete(icon.gameObject(), false);
    engine::tween::Scale(icon, gemEffectMagnitude, 0.4f).OnComplete([&icon] { engine::tween::Scale(icon, 1.0f, 0.2f); });
}

void AccountGemPresenter::OnOneGemReturned() {
    // The cap keeps the text from passing the balance: showing 12 with a balance of 12, one more
    // arrival leaves 12.
    _currentGem = std::min(_currentGem + 1, Balance());
    UpdateUI(true);
}

void AccountGemPresenter::OnAllGemsReturned() {
    _currentGem = Balance();
    UpdateUI(false);
}

void AccountGemPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("gem", gem);
    v.Reference("txtGemCount", txtGemCount);
    v.Value("gemEffectMagnitude", gemEffectMagnitude);
    v.Value("effectDestination", effectDestination);
}

}  // namespace rr

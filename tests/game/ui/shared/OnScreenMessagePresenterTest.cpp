// The toast presenter shows the notices that services raise, while it is enabled, and stops
// listening when it is disabled or goes.

#include "engine/core/GameObject.h"
#include "game/core/NoticeService.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

using Texts = std::vector<std::string>;

class OnScreenMessagePresenterTest : public test::EngineTest {
protected:
    OnScreenMessagePresenter& presenter =
        engine::GameObject::Create("OnScreenMessages").AddComponent<OnScreenMessagePresenter>();
};

TEST_F(OnScreenMessagePresenterTest, ShowsEachNoticeForItsTimeThenReusesTheMessageObject) {
    NoticeService::Show("first");
    NoticeService::Show("second");
    EXPECT_EQ(presenter.VisibleMessages(), (Texts{"first", "second"}));
    engine_.RunFor(3.1);
    EXPECT_TRUE(presenter.VisibleMessages().empty());
    NoticeService::Show("third");
    EXPECT_EQ(presenter.VisibleMessages(), Texts{"third"});
}

TEST_F(OnScreenMessagePresenterTest, ListensOnlyWhileEnabledAndNotAfterItIsGone) {
    presenter.gameObject().SetActive(false);
    EXPECT_EQ(NoticeService::OnNotice.ListenerCount(), 0u);
    NoticeService::Show("while hidden");
    presenter.gameObject().SetActive(true);
    EXPECT_TRUE(presenter.VisibleMessages().empty());
    NoticeService::Show("shown");
    EXPECT_EQ(presenter.VisibleMessages(), Texts{"shown"});

    engine::Destroy(presenter.gameObject());
    Frames(1);
    EXPECT_EQ(NoticeService::OnNotice.ListenerCount(), 0u);
    NoticeService::Show("after it went");  // must not reach the destroyed presenter
}

}  // namespace
}  // namespace rr

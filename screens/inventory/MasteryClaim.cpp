// The mastery step claim: the two-button question, the rewards added to the store and shown.
#include "screens/inventory/MasteryClaim.h"

#include "data/extensions/Extensions.h"
#include "engine/text/TextFormat.h"
#include "player/UserManager.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"

namespace MasteryClaim {

// Returns as soon as the question is posed; the callback owns both functions by move, so they
// outlive this call. A yes runs grant, stores the rewards, shows them and refreshes last, so the
// refresh sees the store already updated. A no leaves everything untouched.
void Confirm(MASTERY_LEVEL step, REWARD_EVENT_TYPE event, std::function<std::optional<std::vector<Reward>>()> grant,
             std::function<void()> refresh) {
    UiUtil::SetMessage(engine::Format("숙련도 Lv. {0} 보상을 받으시겠습니까?", Extensions::ToMasteryLevel(step)), "",
                       [event, grant = std::move(grant), refresh = std::move(refresh)](bool isOk) {
                           if (!isOk) return;
                           const std::optional<std::vector<Reward>> rewards = grant();
                           // Only an absent result stops here, without a refresh; a present but
                           // empty list still goes on.
                           if (!rewards) return;
                           UserManager::Instance().AddRewards(event, *rewards);
                           MainUiController* root = UiUtil::GetMainUiController();
                           // Without a main controller or popup only the display is skipped: the
                           // rewards are already stored and refresh still runs.
                           if (UiRewardPopupWindow* popup = root ? root->UiRewardPopupWindow() : nullptr) {
                               popup->SetItemRewards(&*rewards, true);
                               popup->AddOpenEvent();
                           }
                           refresh();
                       },
                       MessageWindowType::TwoButton);
}

} // namespace MasteryClaim

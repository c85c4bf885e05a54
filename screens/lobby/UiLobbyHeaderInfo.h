// UiLobbyHeaderInfo: the lobby's top bar: nickname, level, experience, currencies and the disconnect mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/RewardType.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Label;
class SceneObject;
class Slider;
class TemplateBuildContext;
class TemplateValue;
class Toggle;
} // namespace engine

/// A component of the lobby template (not a window). Its currency label groups are keyed by (reward type, table
/// id), so that each token and item shows its own amount. Main thread only.
class UiLobbyHeaderInfo : public engine::UiBehaviour {
public:
    enum class HEADER_STATE : int32_t { NORMAL = 0, SKILL = 1, MAX = 2 };

    /// One currency label group: every label shows the amount of (RewardType, TableId).
    struct ResourceGroup {
        REWARD_TYPE RewardType = REWARD_TYPE::NONE;
        int32_t TableId = 0;
        std::vector<engine::Ref<engine::Label>> Array;
    };

    /// Every value of the bar, items excepted.
    void Refresh();
    void UpdateNickname();
    void UpdateLevel();
    /// The experience slider from UiUtil::GetPlayerExpRate.
    void UpdateExp();
    void UpdateRedGold();
    void UpdateQuorelGold();
    void UpdateDiamond();
    void UpdateSkillPoint();
    /// Tokens 500002, 500000 and 500001; an amount of 0 reads empty.
    void UpdateTokens();
    /// Items 101 and 111; an amount of 0 reads empty.
    void UpdateItems();
    /// Writes `amount` to every label of the group of (rewardType, id); nothing when there is no such group.
    void UpdateCoin(REWARD_TYPE rewardType, std::string_view amount, int32_t id);
    /// Shows exactly the state object of `state`.
    void SetHeaderState(HEADER_STATE state);
    void SetNormalState() { SetHeaderState(HEADER_STATE::NORMAL); }
    void SetSkillState() { SetHeaderState(HEADER_STATE::SKILL); }
    /// Folds (false) or unfolds the currency list.
    void SetResourceToggle(bool isOn);
    /// Shows or hides the network-disconnect mark until the next frame reads the connection state.
    void SetNetworkDisconnectState(bool isDisconnected);
    /// Opens the profile popup.
    void OnClickProfile();

    bool IsNetworkDisconnectShown() const;
    const std::vector<ResourceGroup>& ResourceGroups() const { return _resurcePair; }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    /// The disconnect mark follows the server connection every frame.
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }

private:
    engine::Ref<engine::Label> _textNickname;
    engine::Ref<engine::Label> _textLevel;
    engine::Ref<engine::Slider> _sliderExp;
    engine::Ref<engine::SceneObject> _objectNetworkDisconnect;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstance;
    std::vector<ResourceGroup> _resurcePair;
    engine::Ref<engine::Toggle> _toggleResource;
    engine::Ref<engine::SceneObject> _buttonProfile;
};

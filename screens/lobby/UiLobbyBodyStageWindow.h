// UiLobbyBodyStageWindow, UiStageProgress, UiStageSlot and UiBenefit: the stage tab with its idle box, and the
// small widgets of the stage screens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"
#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"
#include "screens/lobby/UiLobbyBodyBaseWindow.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class Slider;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine
class NetGetIdleRewardInfo;
class NetReceiveIdleReward;
class StageIdleRewardView;
struct NetRewardInfo;

/// The battle window's stage progress bar: time label, slider, boss or end image.
class UiStageProgress : public engine::UiBehaviour {
public:
    static constexpr std::string_view TIME_FORMAT = "{0:D2}:{1:D2}";
    enum class PROGRESS_TYPE : int32_t { NORMAL = 0, BOSS = 1, MAX = 2 };

    void Initialize(int32_t limitSecond, bool isBoss);
    /// Tweens the slider to current / max over 1 s; a full bar lights the end image.
    void SetProgress(int32_t current, int32_t max);
    /// "mm:ss"; minutes above 99 print in full.
    static std::string SecondToString(int32_t second);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Slider> _sliderBattleProgress;
    engine::Ref<engine::Image> _imageBoss;
    engine::Ref<engine::Image> _imageEnd;
    engine::Ref<engine::Label> _textTime;
    std::string _spriteGuageOn;
    std::string _spriteGuageOff;
};

/// A stage number on a background of its state.
class UiStageSlot : public engine::UiBehaviour {
public:
    enum class SLOT_STATE : int32_t { ENABLE = 0, ACTIVE = 1, DISABLE = 2, MAX = 3 };
    int32_t SlotIndex = 0;

    void SetSlot(int32_t stageNumber, SLOT_STATE state);
    void SetSlot(SLOT_STATE state);
    void OnClickButton() {}

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    std::vector<std::string> _spriteBgImages;
    engine::Ref<engine::Image> _imageBg;
    engine::Ref<engine::Label> _tmpTextStageNumber;
};

/// An idle benefit: on or off look and the days left ("formatText" with one placeholder).
class UiBenefit : public engine::UiBehaviour {
public:
    void SetEnable(bool value);
    void SetDay(int32_t day);
    bool IsEnabled() const;
    engine::Label* TimeLabel() const { return _textTime.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::SceneObject> _objectOff;
    engine::Ref<engine::SceneObject> _objectOn;
    engine::Ref<engine::Label> _textTime;
    std::string _formatText = "{0}";
};

/// The lobby tab the game opens on; the idle world runs behind it and its reward icons fly into the idle box.
/// Main thread only.
class UiLobbyBodyStageWindow : public UiLobbyBodyBaseWindow {
public:
    static constexpr std::string_view AD_WAIT_FORMAT = "대기시간\n{0}";

    UiLobbyBodyStageWindow() : UiLobbyBodyBaseWindow(LOBBY_TYPE::Stage) {}

    /// Base open; the active stage on the first open; the advert, idle box and benefits; the tutorial check.
    void Open() override;
    using UiLobbyBodyBaseWindow::Open;
    /// The active stage (last cleared + 1) and its name.
    void RefreshWindow() override;
    void Quit() override;
    void PlayBG() override;

    engine::Transform* GetIdleBox() const;
    engine::SpawnPool* GetSpawnPool() const { return _instancePool.Get(); }
    int32_t ActiveStageIndex() const { return _activeStageIndex; }

    void RefreshAdReward();
    /// The idle box's grade pictures from the minutes since the last claim.
    void RefreshIdleReward();
    void RefreshBenefits();
    /// After a won stage battle (the lobby has just been reopened on this tab).
    void ClearStage();
    /// After a lost stage battle.
    void FailStage();

    void OnClickBattleButton();
    void OnClickQuickBattleButton();
    void OnClickAdRewardButton();
    void OnClickGetIdleRewardInfoButton();
    void OnClickReceiveIdleRewardButton();
    void OnGetIdleRewardInfo(NetGetIdleRewardInfo& reply);
    void OnReceiveIdleReward(NetReceiveIdleReward& reply);

    /// The grade pictures shown for `minutes` since the last claim: 0 (> 15), 1 (> 60), 2 (> 180).
    static std::vector<bool> GradesForMinutes(int64_t minutes);
    /// The four reward lists of an idle reply, in order, as rewards.
    static std::vector<Reward> ToRewards(const std::vector<const std::vector<NetRewardInfo>*>& lists);

    engine::Label* StageLabel() const { return _textStage.Get(); }
    engine::Button* AdRewardButton() const { return _buttonAdReward.Get(); }
    engine::Label* AdRewardCooltime() const { return _textAdRewardCooltime.Get(); }
    const std::vector<engine::Ref<engine::SceneObject>>& Grades() const { return _imageGrades; }
    UiBenefit* BenefitAd() const { return _benefitAd.Get(); }
    UiBenefit* BenefitGold() const { return _benefitGold.Get(); }
    UiBenefit* BenefitSkill() const { return _benefitSkill.Get(); }

protected:
    void OnCreate() override;
    /// The developer key that starts the first tutorial; developer builds only.
    void OnUpdate() override;
    bool WantsFrameCalls() const override;
    void OnDestroy() override;

private:
    engine::Routine AdRewardCountdown();

    engine::Ref<engine::SpawnPool> _instancePool;
    engine::Ref<engine::Label> _textStage;
    engine::Ref<engine::Button> _buttonAdReward;
    engine::Ref<engine::Label> _textAdRewardCooltime;
    std::vector<engine::Ref<engine::SceneObject>> _imageGrades;
    engine::Ref<UiBenefit> _benefitAd;
    engine::Ref<UiBenefit> _benefitGold;
    engine::Ref<UiBenefit> _benefitSkill;
    engine::Ref<engine::Transform> _tranformIdleBox;
    int32_t _activeStageIndex = 0;
    bool _isFirstOpen = true;
    std::shared_ptr<StageIdleRewardView> _idleRewardView;
};

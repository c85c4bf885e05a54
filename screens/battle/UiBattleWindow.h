// UiBattleWindow: the full-screen window of every battle in a battle world: it creates the world when it opens
// and destroys it when it closes, and draws the battle's overlay from the world's UI events.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "screens/battle/UiDamageText.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Label;
class RectTransform;
class SceneObject;
class SpawnPool;
class Toggle;
class Transform;
} // namespace engine
class UiAddBuffIconEvent;
class UiAddHudEvent;
class UiBattleHud;
class UiBattleProgressEvent;
class UiBattleSkillButton;
class UiBuffIcon;
class UiChangeSkillCooldownEvent;
class UiChangeSkillEvent;
class UiChangeSkillToggleEvent;
class UiDamageEvent;
class UiRemainTimeEvent;
class UiRemoveBuffIconEvent;
class UiRemoveHudEvent;
class UiSetBattleInfoEvent;
class UiStageProgress;
class UiUpdateBattleHudEvent;

/// The window's lifetime is the battle's: Open builds the battle world of the kind the player data store holds,
/// Quit destroys it. The registry keeps the window object between battles; the window's own spawn pool owns the
/// HUDs, damage numbers and buff icons, and its maps only refer to the copies that are out. Main thread only.
class UiBattleWindow : public UiBaseWindow {
public:
    static constexpr std::string_view UI_DAMAGE_TEXT_NAME = "UiDamageText";
    static constexpr std::string_view UI_DAMAGE_GROUP_NAME = "UiDamageGroup";
    static constexpr std::string_view UI_PLAYER_HUD_NAME = "UiPlayerHud";
    static constexpr std::string_view UI_MONSTER_HUD_NAME = "UiMonsterHud";
    static constexpr std::string_view UI_BOSS_HUD_NAME = "UiBossHud";
    static constexpr std::string_view UI_BUFF_ICON_NAME = "UiBuffIcon";
    /// The folder of the window templates that holds the overlay templates (the town has plates of the same
    /// names of its own).
    static constexpr std::string_view OVERLAY_TEMPLATE_FOLDER = "battle/";
    static constexpr std::string_view TUTORIAL_PAUSE_MESSAGE = "튜토리얼 중에는 사용하실수 없습니다.";
    static constexpr std::string_view BOSS_MUSIC = "Boss_short";
    /// The skill buttons, one per ACTIVE_SKILL_SLOT_TYPE.
    static constexpr size_t SkillButtonCount = 6;
    /// The skill id of the client's character (the first entity every battle world creates).
    static constexpr uint32_t ClientEntityGuid = 0;

    /// "{0}:{1:00}": whole minutes (any number of digits) and two-digit seconds.
    static std::string RemainTimeText(int32_t seconds);

    /// Base open, skill ids cleared, the twelve handlers subscribed, the battle world started, the skill side
    /// placed, the orientation change followed.
    void Open() override;
    void Open(const std::any& info) override;
    /// Base quit, the world destroyed, every overlay copy returned, the maps emptied, everything unsubscribed.
    void Quit() override;

    // Game event handlers, subscribed while the window is open.
    void OnSetBattleInfo(UiSetBattleInfoEvent& e);
    void OnProgressBattle(UiBattleProgressEvent& e);
    void OnUpdateRemainTime(UiRemainTimeEvent& e);
    void OnAddHud(UiAddHudEvent& e);
    void OnRemoveHud(UiRemoveHudEvent& e);
    void OnUpdateBattleHud(UiUpdateBattleHudEvent& e);
    void OnDamage(UiDamageEvent& e);
    void OnAddBuffIcon(UiAddBuffIconEvent& e);
    void OnRemoveBuffIcon(UiRemoveBuffIconEvent& e);
    void OnChangeSkill(UiChangeSkillEvent& e);
    void OnChangeSkillCooldown(UiChangeSkillCooldownEvent& e);
    void OnChangeSkillToggle(UiChangeSkillToggleEvent& e);

    /// Every skill button's skill id back to 0.
    void InitializeSkillButtons();
    /// Raises the world's skill request for the client's character (targets chosen by the skill system).
    void OnClickSkill(int32_t skillId, int32_t level);

    // Pause panel.
    /// Refused with a toast while a tutorial plays; otherwise shows the panel and pauses the world.
    void OnClickPauseButton();
    void OnClickPlayButton();
    /// Hides the panel and runs Quit and Open: a new world of the same stored kind (no new attempt counted).
    void OnClickRetryButton();
    /// Hides the panel and opens the lobby's stage tab, which closes this window.
    void OnClickExitButton();

    /// Swaps and saves the skill buttons' side.
    void OnClickChangeToggle();
    /// Places the skill and toggle groups: by the stored side in portrait, bottom-right in landscape.
    void RefreshControllerToggle();
    void OnChangeOrientation() { RefreshControllerToggle(); }
    /// Shows the boss banner for the length of its animation.
    engine::Routine PlayBossAlarm();

    /// The group stored under `key` is forgotten only when it is still `group` (a reopened window may hold a new
    /// group under the same key).
    void ForgetDamageGroup(DamageGroupKey key, const UiDamageGroup* group);

    // What the window shows, for the screens that test it.
    UiBattleSkillButton* SkillButton(size_t slot) const;
    UiBattleSkillButton* ActiveSkillButton(int32_t skillId) const;
    UiBattleHud* Hud(uint32_t guid) const;
    UiBuffIcon* BuffIcon(uint32_t buffId) const;
    UiDamageGroup* DamageGroup(DamageGroupKey key) const;
    size_t HudCount() const { return _battleHuds.size(); }
    size_t DamageGroupCount() const { return _damageGroups.size(); }
    size_t BuffIconCount() const { return _buffIcons.size(); }
    size_t ActiveSkillButtonCount() const { return _activeSkillButtons.size(); }
    engine::SpawnPool* Pool() const { return _spawnPool.Get(); }
    UiStageProgress* StageProgress() const { return _stageProgress.Get(); }
    engine::Label* TimeLimitLabel() const { return _textTimeLimit.Get(); }
    engine::SceneObject* PausePanel() const { return _groupPause.Get(); }
    engine::SceneObject* BossAlarm() const { return _skeletonBossAlarm.Get(); }
    engine::RectTransform* SkillGroup() const { return _rectSkillGroup.Get(); }
    engine::RectTransform* ToggleGroup() const { return _rectToggleGroup.Get(); }
    engine::Toggle* ToggleLeft() const { return _toggleLeft.Get(); }
    engine::Toggle* ToggleRight() const { return _toggleRight.Get(); }
    engine::Transform* BuffRow() const;
    engine::Transform* DebuffRow() const;

    /// The window settings and "bossAlarmSeconds" (how long the boss banner's animation lasts).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

protected:
    /// Base creation, the fields bound to their template nodes, the button bindings, the stored skill side.
    void OnCreate() override;
    /// A window destroyed open (the scenes go before the stores at shut-down) leaves the bus and the orientation
    /// follow, so its world's teardown never calls into it; the world itself stays its manager's.
    void OnDestroy() override;

private:
    void SubscribeHandlers();
    void UnsubscribeHandlers();
    /// A copy of the overlay template `name` from the window's pool, out of view under the overlay canvas.
    engine::SceneObject* SpawnOverlay(std::string_view name);
    /// The canvas the plates and numbers live under: the HUD layer, or the window itself outside the main scene.
    engine::Transform* OverlayCanvas();
    void Despawn(engine::SceneObject* object);
    static engine::Routine TextRoutine(engine::Ref<UiBattleWindow> window, engine::Ref<UiDamageText> text,
                                       engine::Ref<UiDamageGroup> group, DIRECTION_TYPE direction);
    static engine::Routine GroupRoutine(engine::Ref<UiBattleWindow> window, engine::Ref<UiDamageGroup> group);
    static bool IsTutorialPlaying();

    engine::Ref<engine::SpawnPool> _spawnPool;
    std::array<engine::Ref<UiBattleSkillButton>, SkillButtonCount> _buttonSkills;
    engine::Ref<UiStageProgress> _stageProgress;
    engine::Ref<engine::SceneObject> _skeletonBossAlarm;
    engine::Ref<engine::Label> _textTimeLimit;
    engine::Ref<engine::RectTransform> _layoutBuff;
    engine::Ref<engine::RectTransform> _layoutDebuff;
    engine::Ref<engine::SceneObject> _groupPause;
    engine::Ref<engine::Toggle> _toggleLeft;
    engine::Ref<engine::Toggle> _toggleRight;
    engine::Ref<engine::RectTransform> _rectSkillGroup;
    engine::Ref<engine::RectTransform> _rectToggleGroup;
    std::map<DamageGroupKey, engine::Ref<UiDamageGroup>> _damageGroups;
    std::map<int32_t, engine::Ref<UiBattleSkillButton>> _activeSkillButtons;
    std::map<uint32_t, engine::Ref<UiBattleHud>> _battleHuds;
    std::map<uint32_t, engine::Ref<UiBuffIcon>> _buffIcons;
    float _bossAlarmSeconds = 2.0f;
    int _orientationEventId = 0;
    bool _orientationSubscribed = false;
};

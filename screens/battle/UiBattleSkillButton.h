// UiBattleSkillButton: one of the battle window's six skill buttons: icon, cooldown, mana state, toggle mark,
// and the press that asks the world to use the skill.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiBattleWindow;

/// A component on the button's own object (with its Button), so that it hears the press and the release.
/// It makes no check of its own beyond the button's interactable flag: the skill system decides.
class UiBattleSkillButton : public engine::UiBehaviour,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
public:
    /// World ticks per second of the cooldown counts.
    static constexpr int32_t TicksPerSecond = 30;
    /// The whole seconds a cooldown label shows for `ticks` left: rounded up.
    static int32_t CooldownSeconds(int32_t ticks);

    /// The icon shows that sprite, in white.
    void SetSkillImage(SPRITE_ATLAS_TYPE atlas, std::string_view spriteName);
    /// The icon shows `imageName` (an atlas image name).
    void SetIconImage(std::string_view imageName);
    /// Hides the icon (an empty slot).
    void SetEmpty();
    /// Shows the overlay filled by current / max and the seconds left, or hides it at 0; keeps the ticks.
    void SetCooldownTime(int32_t currentTick, int32_t maxTick);
    /// Flips the mana state: grey when short of mana, white when not.
    void ChangeMpState();
    /// Whether the mana state must flip for this much mana.
    bool CheckChangeMpState(int32_t mp) const { return (mp < _requireMp) == _mpState; }
    /// Stores how the skill is used; hides the toggle mark.
    void SetActiveType(SKILL_ACTIVE_TYPE type);
    void SetToggle(bool isOn);
    /// The button's interactable flag.
    void SetEnabled(bool enabled);
    void SetSkillId(int32_t skillId) { _skillId = skillId; }
    void SetSkillLevel(int32_t level) { _skillLevel = level; }
    void SetRequireMp(int32_t mp) { _requireMp = mp; }
    int32_t GetSkillId() const { return _skillId; }
    /// The window whose skill request a press raises.
    void SetBattleWindow(UiBattleWindow* window);

    /// The button's click: asks the window to use the skill of a filled slot.
    void OnClick();
    /// Press of a channelled skill: starts asking once per frame while its cooldown is 0.
    void OnPointDown();
    /// Release: stops the channel.
    void OnPointerUp();
    void OnPointerDown(engine::PointerEventData&) override { OnPointDown(); }
    void OnPointerUp(engine::PointerEventData&) override { OnPointerUp(); }

    int32_t SkillLevel() const { return _skillLevel; }
    int32_t RequireMp() const { return _requireMp; }
    bool MpState() const { return _mpState; }
    int32_t CooldownTick() const { return _cooldownTick; }
    SKILL_ACTIVE_TYPE ActiveType() const { return _activeType; }
    bool IsChanneling() const { return _channelingCoroutine.IsRunning(); }
    engine::Image* SkillIcon() const { return _imageSkillIcon.Get(); }
    engine::Image* CooldownImage() const { return _imageCooldown.Get(); }
    engine::Label* CooldownLabel() const { return _textCooldown.Get(); }
    engine::Button* Button() const { return _button.Get(); }
    engine::SceneObject* ToggleMark() const { return _objectToggle.Get(); }

    /// Template settings: "imageSkillIcon", "imageCooldown", "textCooldown", "button", "objectToggle" (node names;
    /// the button defaults to the one on this object).
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static engine::Routine Channel(engine::Ref<UiBattleSkillButton> self);
    void StopChannel();

    engine::Ref<engine::Image> _imageSkillIcon;
    engine::Ref<engine::Image> _imageCooldown;
    engine::Ref<engine::Label> _textCooldown;
    engine::Ref<UiBattleWindow> _battleWindow;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> _objectToggle;
    int32_t _skillId = 0;
    int32_t _skillLevel = 1;
    int32_t _requireMp = 0;
    bool _mpState = true;
    int32_t _cooldownTick = 0;
    SKILL_ACTIVE_TYPE _activeType = SKILL_ACTIVE_TYPE::INSTANT;
    engine::RoutineHandle _channelingCoroutine;
};

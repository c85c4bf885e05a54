// The skill button: what it shows for its slot, and the requests a press or a held channel sends.
#include "screens/battle/UiBattleSkillButton.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "screens/battle/UiBattleWindow.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Shows one skill slot and turns clicks and holds into skill requests to the battle window. The
// window fills in the skill's id, level, mana need and use type, and pushes cooldown and mana
// changes; the button keeps these and reads them when pressed. A click asks once. For a channelled
// skill, pressing down starts a routine that asks every frame while the cooldown is 0, and
// release, a new press or destruction stops that routine.
constexpr engine::Color UsableTint{1, 1, 1, 1};
constexpr engine::Color ShortOfManaTint{0.45f, 0.45f, 0.45f, 1};

} // namespace

// Rounding up keeps the label from showing 0 while ticks remain: 1 tick gives 30 / 30 = 1, 30
// ticks give 59 / 30 = 1, and 31 give 60 / 30 = 2.
int32_t UiBattleSkillButton::CooldownSeconds(int32_t ticks) {
    return ticks <= 0 ? 0 : (ticks + TicksPerSecond - 1) / TicksPerSecond;
}

void UiBattleSkillButton::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageSkillIcon", _imageSkillIcon, ctx);
    WidgetTemplate::Link(*this, p, "imageCooldown", _imageCooldown, ctx);
    WidgetTemplate::Link(*this, p, "textCooldown", _textCooldown, ctx);
    WidgetTemplate::Link(*this, p, "button", _button, ctx);
    WidgetTemplate::Link(*this, p, "objectToggle", _objectToggle, ctx);
}

void UiBattleSkillButton::OnCreate() {
    if (!_button) _button = Owner().GetComponent<engine::Button>();
    engine::Ref<UiBattleSkillButton> self(this);
    if (engine::Button* button = _button.Get()) button->OnClick().AddListener([self] {
        if (self) self->OnClick();
    });
}

void UiBattleSkillButton::OnDestroy() { StopChannel(); }

void UiBattleSkillButton::SetBattleWindow(UiBattleWindow* window) { _battleWindow = window; }

void UiBattleSkillButton::SetSkillImage(SPRITE_ATLAS_TYPE atlas, std::string_view spriteName) {
    const auto sprite = AtlasManager::Instance().GetSprite(atlas, spriteName);
    SetIconImage(sprite ? sprite->ImageName() : std::string());
    if (engine::Image* icon = _imageSkillIcon.Get()) icon->SetColor(UsableTint);
}

void UiBattleSkillButton::SetIconImage(std::string_view imageName) {
    engine::Image* icon = _imageSkillIcon.Get();
    if (!icon) return;
    icon->SetSprite(std::string(imageName));
    icon->Owner().SetActive(true);
}

void UiBattleSkillButton::SetEmpty() {
    if (engine::Image* icon = _imageSkillIcon.Get()) icon->Owner().SetActive(false);
}

void UiBattleSkillButton::SetCooldownTime(int32_t currentTick, int32_t maxTick) {
    // Stored before any widget is checked, because Channel reads it to decide whether to ask. With
    // 45 of 90 ticks left, the overlay is filled to 0.5 and the label shows 2.
    _cooldownTick = currentTick;
    engine::Image* overlay = _imageCooldown.Get();
    if (currentTick == 0) {
        if (overlay) overlay->Owner().SetActive(false);
        return;
    }
    if (overlay) {
        overlay->Owner().SetActive(true);
        // A cooldown whose length is unknown reads as just begun.
        overlay->SetFillAmount(maxTick > 0 ? static_cast<float>(currentTick) / static_cast<float>(maxTick) : 1.0f);
    }
    if (engine::Label* label = _textCooldown.Get()) label->SetLiteralText(std::to_string(CooldownSeconds(currentTick)));
}

// Flips without looking at the mana, so call it only when CheckChangeMpState says so. With a need
// of 20 and the state true, 15 mana asks for a flip to grey; a second update at 15 asks for none,
// and 20 asks for the flip back.
void UiBattleSkillButton::ChangeMpState() {
    _mpState = !_mpState;
    if (engine::Image* icon = _imageSkillIcon.Get()) icon->SetColor(_mpState ? UsableTint : ShortOfManaTint);
}

void UiBattleSkillButton::SetActiveType(SKILL_ACTIVE_TYPE type) {
    _activeType = type;
    SetToggle(false);
}

void UiBattleSkillButton::SetToggle(bool isOn) {
    if (engine::SceneObject* mark = _objectToggle.Get()) mark->SetActive(isOn);
}

void UiBattleSkillButton::SetEnabled(bool enabled) {
    if (engine::Button* button = _button.Get()) button->SetInteractable(enabled);
}

void UiBattleSkillButton::OnClick() {
    UiBattleWindow* window = _battleWindow.Get();
    // Skill id 0 marks an empty slot, so a click on one sends nothing.
    if (window && _skillId != 0) window->OnClickSkill(_skillId, _skillLevel);
}

void UiBattleSkillButton::OnPointDown() {
    if (_activeType != SKILL_ACTIVE_TYPE::CHANNELING) return;
    // A second press without a release would otherwise leave two routines asking each frame, with
    // the first one's handle lost.
    StopChannel();
    _channelingCoroutine = CoroutineManager::Instance().StartRoutine(Channel(engine::Ref<UiBattleSkillButton>(this)));
}

void UiBattleSkillButton::OnPointerUp() {
    if (_activeType != SKILL_ACTIVE_TYPE::CHANNELING || !_channelingCoroutine) return;
    StopChannel();
}

void UiBattleSkillButton::StopChannel() {
    // OnDestroy also comes through here, possibly after the coroutine manager is gone, so the
    // manager is checked before it is asked.
    if (_channelingCoroutine && !CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_channelingCoroutine);
    _channelingCoroutine = {};
}

// Static and working through a Ref, so the routine may outlive the button: it looks the button up
// again each frame and ends once the button is gone or hidden.
engine::Routine UiBattleSkillButton::Channel(engine::Ref<UiBattleSkillButton> self) {
    for (;;) {
        UiBattleSkillButton* button = self.Get();
        if (!button || !button->Owner().ActiveInHierarchy()) co_return;
        // A running cooldown only skips the request. The loop goes on, so a button held down asks
        // again as soon as the count is back at 0.
        if (button->_cooldownTick == 0) {
            if (UiBattleWindow* window = button->_battleWindow.Get())
                window->OnClickSkill(button->_skillId, button->_skillLevel);
        }
        co_await CoroutineManager::Waitforendofframe;
    }
}

// The battle plates: bars tweened towards each update, the plate kept on its actor.
#include "screens/battle/UiBattleHud.h"

#include <string>

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"
#include "ui/widgets/WidgetTemplate.h"
#include "world/driver/GM.h"
#include "world/ecs/Entity.h"
#include "world/view/RenderComponent.h"

namespace {

// Keeps a name plate on its actor and lets its bars glide to each new value. The battle window
// spawns a plate, calls Init, sets name and guid, and then asks it to follow the entity. If the
// entity has no rendered transform yet, a pending flag makes OnAfterUpdate look again each frame
// until it has one. Clear stops the bar tweens before the plate goes back to the pool.
constexpr float BarTweenSeconds = 0.5f;

// The check on max also prevents a division by zero. Both values become floats first: 30 of 120
// gives 0.25, where integer division would give 0.
void TweenBar(engine::Slider* bar, int32_t current, int32_t max) {
    if (!bar || max <= 0) return;
    engine::UiTweens::SliderValue(*bar, static_cast<float>(current) / static_cast<float>(max), BarTweenSeconds);
}

} // namespace

void UiBattleHud::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "groupHpBar", _groupHpBar, ctx);
    WidgetTemplate::Link(*this, p, "sliderHpBar", _sliderHpBar, ctx);
    WidgetTemplate::Link(*this, p, "groupName", _groupName, ctx);
    WidgetTemplate::Link(*this, p, "textName", _textName, ctx);
}

// A plate may be a reused copy, so the target and bar value of its last actor are wiped here. Call
// it before SetFollowEntity, or it drops the new target.
void UiBattleHud::Init() {
    _followTarget.Reset();
    _followPending = false;
    if (engine::Slider* bar = _sliderHpBar.Get()) bar->SetValueWithoutNotify(1);
}

void UiBattleHud::SetHeight(int32_t height) {
    _height = height;
    if (engine::SceneObject* group = _groupHpBar.Get())
        group->GetTransform().SetLocalPosition({0, static_cast<float>(height), 0});
}

void UiBattleHud::SetHp(int32_t current, int32_t max) { TweenBar(_sliderHpBar.Get(), current, max); }

void UiBattleHud::Clear() {
    // A tween left running would go on moving the bar after the plate has been returned or given
    // to another actor.
    if (engine::Slider* bar = _sliderHpBar.Get()) engine::Tweens::Kill(bar);
}

void UiBattleHud::SetName(std::string_view name) {
    if (engine::Label* label = _textName.Get()) label->SetLiteralText(std::string(name));
}

void UiBattleHud::SetFollow(engine::Transform* target) {
    _followTarget = target;
    _followPending = false;
}

namespace {
// Null when the entity cannot be found, has no render component, or its transform is gone; callers
// treat these alike.
engine::Transform* RenderedTransformOf(uint32_t guid) {
    Entity* entity = GM::FindEntity(guid);
    const auto* render = entity ? entity->GetComponent<RenderComponent>() : nullptr;
    return render ? render->ThisTransform.Get() : nullptr;
}
} // namespace

void UiBattleHud::SetFollowEntity(uint32_t guid) {
    SetFollow(RenderedTransformOf(guid));
    _followPending = !_followTarget;
}

void UiBattleHud::OnAfterUpdate() {
    if (_followPending) {
        // The retry uses the stored guid, not the one given to SetFollowEntity, so SetGuid must
        // have been called with the same value.
        _followTarget = RenderedTransformOf(_guid);
        _followPending = !_followTarget;
    }
    // When the followed transform is gone, the plate stays at its last position until it is
    // removed.
    if (engine::Transform* target = _followTarget.Get()) GetTransform().SetPosition(target->Position());
}

void UiBattlePlayerHud::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiBattleHud::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "groupMpBar", _groupMpBar, ctx);
    WidgetTemplate::Link(*this, p, "sliderMpBar", _sliderMpBar, ctx);
}

void UiBattlePlayerHud::Init() {
    UiBattleHud::Init();
    if (engine::Slider* bar = _sliderMpBar.Get()) bar->SetValueWithoutNotify(1);
}

void UiBattlePlayerHud::Clear() {
    UiBattleHud::Clear();
    if (engine::Slider* bar = _sliderMpBar.Get()) engine::Tweens::Kill(bar);
}

void UiBattlePlayerHud::SetMp(int32_t current, int32_t max) { TweenBar(_sliderMpBar.Get(), current, max); }

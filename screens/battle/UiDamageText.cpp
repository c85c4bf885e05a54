// Damage numbers: their look, their stacking in groups and the arc of their flight.
#include "screens/battle/UiDamageText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

float EaseFrom(float from, float to, float t, engine::Ease ease) {
    return from + (to - from) * engine::EvaluateEase(ease, t);
}

} // namespace

void UiDamageText::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "textDamage", _textDamage, ctx);
    WidgetTemplate::Link(*this, p, "objectCritical", _objectCritical, ctx);
    WidgetTemplate::Link(*this, p, "objectMiss", _objectMiss, ctx);
}

void UiDamageText::SetDamage(int32_t value, DAMAGE_TYPE damageType) {
    if (engine::SceneObject* miss = _objectMiss.Get()) miss->SetActive(damageType == DAMAGE_TYPE::MISS);
    SetAlpha(1);
    if (engine::Label* label = _textDamage.Get())
        label->SetText(damageType == DAMAGE_TYPE::MISS ? std::string() : UiUtil::NumberToSpriteString(value, damageType));
    if (engine::SceneObject* critical = _objectCritical.Get())
        critical->SetActive(damageType == DAMAGE_TYPE::CRITICAL);
    SetAlpha(1);
    // Undoes the tint and fade a reused copy may still carry; SetAlpha alone would leave the old
    // red, green and blue in place.
    SetColor(1, 1, 1, 1);
}

void UiDamageText::SetAlpha(float alpha) {
    engine::Label* label = _textDamage.Get();
    if (!label) return;
    engine::Color c = label->GetColor();
    c.a = alpha;
    label->SetColor(c);
}

void UiDamageText::SetColor(float r, float g, float b, float a) {
    if (engine::Label* label = _textDamage.Get()) label->SetColor({r, g, b, a});
}

float UiDamageText::GetHeight() const {
    const engine::Label* label = _textDamage.Get();
    const auto* rect = label ? label->Owner().GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->RectSize().y : 0.0f;
}

// Forgets the stacked texts without destroying or reparenting them.
void UiDamageGroup::Initialize(DamageGroupKey id) {
    _damageTexts.clear();
    _id = id;
    _childCount = 0;
}

// Stacks upwards from the newest text still listed: with labels 40 high, three texts land at y 0,
// 40 and 80. Only y and z are set here; x stays as the reparenting left it.
void UiDamageGroup::AddChild(UiDamageText& text) {
    // Texts that were destroyed under the group no longer stack anything.
    std::erase_if(_damageTexts, [](const engine::Ref<UiDamageText>& t) { return !t; });
    engine::Transform& t = text.GetTransform();
    text.Owner().SetParent(&Owner(), true);
    t.SetLocalScale({1, 1, 1});
    float y = 0;
    if (!_damageTexts.empty()) {
        // Relies on the purge above: a destroyed last text would make this dereference a null
        // pointer.
        const UiDamageText& last = *_damageTexts.back().Get();
        y = last.GetTransform().LocalPosition().y + last.GetHeight();
    }
    t.SetLocalPosition({t.LocalPosition().x, y, 0});
    _damageTexts.emplace_back(&text);
    // RemoveChild does not lower this, so it counts the texts added since Initialize, not those
    // still stacked.
    ++_childCount;
}

// The remaining texts keep their positions, and a text that is not listed is ignored.
void UiDamageGroup::RemoveChild(const UiDamageText& text) {
    auto it = std::find_if(_damageTexts.begin(), _damageTexts.end(),
                           [&](const engine::Ref<UiDamageText>& t) { return t.Get() == &text; });
    if (it != _damageTexts.end()) _damageTexts.erase(it);
}

DamageTextFlight::DamageTextFlight(engine::Vector2 start, DIRECTION_TYPE direction)
    : _start(start), _end{start.x + Drift * (direction == DIRECTION_TYPE::RIGHT ? -1.0f : 1.0f), start.y} {}

void DamageTextFlight::Advance(float deltaTime) {
    // The half is tested before the step, so the frame that crosses it runs wholly at the fast
    // rate. The flight takes about 0.5 / 1.6 + 0.5 * 1.2 = 0.91 of Duration, and nothing here
    // stops it at the end.
    if (2 * _elapsed < Duration) _elapsed += deltaTime * 1.6f;
    else _elapsed += deltaTime / 1.2f;
}

DamageTextFlight::Pose DamageTextFlight::Current() const {
    const float p = _elapsed / Duration;
    Pose pose;
    float sx = EaseFrom(0.4f, 1.0f, p, engine::Ease::OUT_SINE);
    float sy;
    // Both branches give a height scale of 2 at the midpoint, so the switch does not jump. With
    // the shrink, both axes end at 0.75.
    if (p < 0.5f) {
        sy = EaseFrom(0.5f, 2.0f, 2 * p, engine::Ease::OUT_QUART);
    } else {
        const float q = (p - 0.5f) * 2;
        sy = EaseFrom(2.0f, 1.0f, q, engine::Ease::OUT_QUINT);
        pose.Fading = true;
        pose.Alpha = EaseFrom(1.0f, 0.5f, q, engine::Ease::IN_QUART);
        pose.Tint = EaseFrom(1.0f, 0.2f, q, engine::Ease::LINEAR);
        const float shrink = EaseFrom(1.0f, 0.75f, q, engine::Ease::LINEAR);
        sx *= shrink;
        sy *= shrink;
    }
    pose.Scale = {sx, sy};
    // A parabola that is 0 at both ends and 1 at the midpoint: p = 0.25 gives 1 - 0.5 * 0.5 = 0.75
    // of ArcHeight.
    const float arc = 1 - std::pow(2 * std::fabs(0.5f - p), 2.0f);
    pose.Position = {_start.x + (_end.x - _start.x) * p, _start.y + (_end.y - _start.y) * p + ArcHeight * arc};
    return pose;
}

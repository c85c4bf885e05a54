// UiDamageText, UiDamageGroup and DamageTextFlight: the numbers that pop out of a hit actor, stacked in groups,
// and the arc each one flies.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "world/battle/DamageType.h"
#include "world/entity/ActorTypes.h"

namespace engine {
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// A damage group's key: the hit entity and the group's number among that entity's groups. Kept as two fields
/// so that no guid's groups run into the next guid's, whatever the guid.
struct DamageGroupKey {
    uint32_t Guid = 0;
    uint32_t Number = 0;
    auto operator<=>(const DamageGroupKey&) const = default;
};

/// One number (template "UiDamageText"): sprite-font digits, a critical mark, a miss mark.
class UiDamageText : public engine::UiBehaviour {
public:
    /// MISS: the miss mark and an empty label; otherwise the digits in the sprite set of the type, with the
    /// critical mark for CRITICAL. The label goes back to opaque white.
    void SetDamage(int32_t value, DAMAGE_TYPE damageType);
    void SetAlpha(float alpha);
    void SetColor(float r, float g, float b, float a);
    /// The label rectangle's height.
    float GetHeight() const;

    engine::Label* Label() const { return _textDamage.Get(); }
    engine::SceneObject* CriticalMark() const { return _objectCritical.Get(); }
    engine::SceneObject* MissMark() const { return _objectMiss.Get(); }

    /// Template settings: "textDamage", "objectCritical", "objectMiss" (node names).
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx);

private:
    engine::Ref<engine::Label> _textDamage;
    engine::Ref<engine::SceneObject> _objectCritical;
    engine::Ref<engine::SceneObject> _objectMiss;
};

/// A stack of at most ten numbers of one actor (template "UiDamageGroup"). It refers to its texts; the window's
/// spawn pool owns their objects.
class UiDamageGroup : public engine::UiBehaviour {
public:
    static constexpr int32_t MaxChildCount = 10;

    /// Empty list, this key, no text added yet.
    void Initialize(DamageGroupKey id);
    /// Makes the text a child (world position kept, scale 1) stacked on the last text still in the list.
    void AddChild(UiDamageText& text);
    /// Drops the text from the list; the count of texts ever added stays.
    void RemoveChild(const UiDamageText& text);
    /// A text has already left: such a group takes no new numbers.
    bool IsRemovedChild() const { return static_cast<int32_t>(_damageTexts.size()) != _childCount; }
    int32_t GetRemainChild() const { return static_cast<int32_t>(_damageTexts.size()); }
    int32_t GetChildCount() const { return _childCount; }
    DamageGroupKey GetId() const { return _id; }
    /// Whether the group takes another number: fewer than ten added and none left yet.
    bool TakesMore() const { return _childCount < MaxChildCount && !IsRemovedChild(); }

private:
    std::vector<engine::Ref<UiDamageText>> _damageTexts;
    DamageGroupKey _id;
    int32_t _childCount = 0;
};

/// How far along its flight a damage text is and how it looks there. The clock runs fast (x 1.6) for the
/// first half of the flight and slow (/ 1.2) after it, so a number pops out and then lingers.
class DamageTextFlight {
public:
    static constexpr float Duration = 1.2f;
    /// The flight ends once the clock reaches 1.2 x Duration.
    static constexpr float EndTime = 1.2f * Duration;
    static constexpr float Drift = 300.0f;
    static constexpr float ArcHeight = 300.0f;

    /// The look at one moment: local position, local scale, and from the second half on the label's fade.
    struct Pose {
        engine::Vector2 Position;
        engine::Vector2 Scale;
        bool Fading = false;
        /// The label alpha of the in-quart fade (applied first).
        float Alpha = 1;
        /// The white multiplier of all four colour channels (applied after, so it is the final alpha too).
        float Tint = 1;
    };

    /// A flight from `start` drifting left when the hit actor faces RIGHT and right when it faces LEFT.
    DamageTextFlight(engine::Vector2 start, DIRECTION_TYPE direction);

    /// Whether the flight is over (the text leaves its group and goes back to the pool).
    bool IsOver() const { return _elapsed >= EndTime; }
    /// Advances the clock by one frame of `deltaTime` seconds.
    void Advance(float deltaTime);
    /// The look at the current clock.
    Pose Current() const;
    float Elapsed() const { return _elapsed; }
    engine::Vector2 Start() const { return _start; }
    engine::Vector2 End() const { return _end; }

private:
    engine::Vector2 _start;
    engine::Vector2 _end;
    float _elapsed = 0;
};

// UiBattleHud and UiBattlePlayerHud: the name plate and bars that follow an actor through a battle.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Label;
class SceneObject;
class Slider;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine

/// A monster's, a boss's or another player's plate (templates "UiMonsterHud", "UiBossHud"): name and health
/// bar. It is a spawned copy of the battle window's pool; the window owns its map entry, the pool the object.
class UiBattleHud : public engine::UiBehaviour {
public:
    /// No follow target; health bar full.
    virtual void Init();
    /// Stores the height and lifts the health bar group to it (not used by the battle window).
    virtual void SetHeight(int32_t height);
    /// Tweens the health bar to current / max over 0.5 s (nothing for a max of 0 or less).
    virtual void SetHp(int32_t current, int32_t max);
    /// Stops the running bar tweens.
    virtual void Clear();

    uint32_t Guid() const { return _guid; }
    bool IsClient() const { return _isClient; }
    void SetGuid(uint32_t guid) { _guid = guid; }
    void SetName(std::string_view name);
    /// The transform followed every frame; null stays put.
    void SetFollow(engine::Transform* target);
    /// Follows the rendered transform of entity `guid`, looked up now or, while the world that makes it is still
    /// being built (its entities cannot be found yet), at the first frame it can be found.
    void SetFollowEntity(uint32_t guid);
    void SetIsClient(bool isClient) { _isClient = isClient; }

    engine::Slider* HpBar() const { return _sliderHpBar.Get(); }
    engine::Label* NameLabel() const { return _textName.Get(); }
    engine::Transform* FollowTarget() const { return _followTarget.Get(); }

    /// Template settings: "groupHpBar", "sliderHpBar", "groupName", "textName" (node names).
    virtual void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx);

protected:
    /// Moves onto the followed transform once every update of the frame has placed it.
    void OnAfterUpdate() override;
    /// Unlike most UI components a plate has per-frame work: following its actor.
    bool WantsFrameCalls() const override { return true; }

    engine::Ref<engine::SceneObject> _groupHpBar;
    engine::Ref<engine::Slider> _sliderHpBar;
    engine::Ref<engine::SceneObject> _groupName;
    engine::Ref<engine::Label> _textName;
    engine::Ref<engine::Transform> _followTarget;
    int32_t _height = 0;
    uint32_t _guid = 0;
    bool _followPending = false;
    bool _isClient = false;
};

/// The client's own plate (template "UiPlayerHud"): the base plate and a mana bar.
class UiBattlePlayerHud : public UiBattleHud {
public:
    /// The base Init, then the mana bar full.
    void Init() override;
    void Clear() override;
    /// Tweens the mana bar to current / max over 0.5 s (nothing for a max of 0 or less).
    virtual void SetMp(int32_t current, int32_t max);

    engine::Slider* MpBar() const { return _sliderMpBar.Get(); }

    /// The base settings and "groupMpBar", "sliderMpBar".
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) override;

private:
    engine::Ref<engine::SceneObject> _groupMpBar;
    engine::Ref<engine::Slider> _sliderMpBar;
};

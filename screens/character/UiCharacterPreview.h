// UiCharacterPreview: the template kind that gives a character tab window its skeletal preview of the player.
#pragma once

#include <string>

#include "engine/ui/UiBehaviour.h"

class UiVisualCostumeCharacter;
namespace engine {
class SkeletonGraphic;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Adds the skeleton, the canvas graphic that draws it (the character's origin, its feet, on the node's pivot) and
/// the costume character to its node, and hands the character the job skeletons of the content
/// ("Prefab/Actor/player_<job>"). While active it plays the character's animation on the unscaled clock, so the
/// preview moves as the town's characters do. Main thread only.
class UiCharacterPreview : public engine::UiBehaviour {
public:
    /// The costume character, dressing from the player's own layer set (the store's handler).
    UiVisualCostumeCharacter* Character();
    engine::SkeletonGraphic* Graphic() const { return _graphic; }
    /// "2hd_idle_town" while the player's look holds a two-hand costume, else "1hd_idle_town".
    static std::string IdleAnimationName();
    /// Plays the idle animation, looping; returns its name.
    std::string PlayIdle();
    /// Every layer from BODY to EMOTION back to the player's look, applied, then the idle animation.
    void ResetToPlayerLook();
    /// Reads "unitsShown" (the skeleton units the node's height shows: the character's size on the canvas).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }

private:
    UiVisualCostumeCharacter* _character = nullptr;
    engine::SkeletonGraphic* _graphic = nullptr;
    float _unitsShown = 2;
};

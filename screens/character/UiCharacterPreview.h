// UiCharacterPreview: the template kind that gives a character tab window its skeletal preview of the player.
#pragma once

#include <string>

#include "engine/ui/UiBehaviour.h"

class UiVisualCostumeCharacter;
namespace engine {
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Adds the skeleton graphic and the costume character to its node and hands the character the job skeletons
/// of the content ("Prefab/Actor/player_<job>"). Main thread only.
class UiCharacterPreview : public engine::UiBehaviour {
public:
    UiVisualCostumeCharacter* Character() const { return _character; }
    /// "2hd_idle_town" while the player's look holds a two-hand costume, else "1hd_idle_town".
    static std::string IdleAnimationName();
    /// Plays the idle animation, looping; returns its name.
    std::string PlayIdle();
    /// Every layer from BODY to EMOTION back to the player's look, applied, then the idle animation.
    void ResetToPlayerLook();
    /// Reads "scale" (the skeleton's size on the canvas).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;

private:
    UiVisualCostumeCharacter* _character = nullptr;
    float _scale = 1;
};

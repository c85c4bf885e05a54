// UiSoundPlayer and UiBGMPlayer: a UI effect sound or a background music played at one moment of their object.
#pragma once

#include <cstdint>

#include "data/tables/TableEnums.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Plays the UI sound table's effect of "audioName" (looped with "loop") at the moment "trigger" names.
class UiSoundPlayer : public engine::UiBehaviour, public engine::IPointerClickHandler {
public:
    enum class Trigger : int32_t { CLICK = 0, FIRST_FRAME = 1, ACTIVATION = 2, DEACTIVATION = 3 };

    void SetTrigger(Trigger trigger) { _trigger = trigger; }
    /// Plays when `trigger` is the configured one and a category is set.
    void PlaySound(Trigger trigger);
    /// A single click plays the CLICK trigger.
    void OnPointerClick(engine::PointerEventData& e) override;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override { PlaySound(Trigger::FIRST_FRAME); }
    void OnEnable() override { PlaySound(Trigger::ACTIVATION); }
    void OnDisable() override { PlaySound(Trigger::DEACTIVATION); }

private:
    UI_SOUND_CATEGORY _audioName = UI_SOUND_CATEGORY::MAX;
    Trigger _trigger = Trigger::CLICK;
    bool _loop = false;
};

/// Plays background music row "bgmSoundIndx" at its first frame or at each activation ("trigger").
class UiBGMPlayer : public engine::UiBehaviour {
public:
    enum class Trigger : int32_t { FIRST_FRAME = 0, ACTIVATION = 1, DEACTIVATION = 2 };

    /// Plays when `trigger` is the configured one.
    void PlaySound(Trigger trigger);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override { PlaySound(Trigger::FIRST_FRAME); }
    void OnEnable() override { PlaySound(Trigger::ACTIVATION); }

private:
    int32_t _bgmSoundIndx = 0;
    Trigger _trigger = Trigger::ACTIVATION;
};

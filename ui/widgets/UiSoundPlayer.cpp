// The sound triggers: the UI sound table's effect or a background music row.
#include "ui/widgets/UiSoundPlayer.h"

#include "core/audio/SoundManager.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/templates/TemplateEngineKinds.h"
#include "engine/templates/TemplateValue.h"

// Plays a sound when a configured moment of a UI object arrives. The template step picks the sound
// and the trigger; the start, enable and other hooks then each pass their own moment to PlaySound,
// which acts only if it matches the configured one. One class plays table effects, the other
// background music.
void UiSoundPlayer::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    if (const std::string name = p.GetString("audioName"); !name.empty() && !TryParseEnum(name, _audioName))
        ctx.Error("audioName: no UI sound category \"" + name + "\"");
    _trigger = engine::ReadTemplateEnum(p, "trigger", _trigger,
                                        {{"CLICK", Trigger::CLICK},
                                         {"FIRST_FRAME", Trigger::FIRST_FRAME},
                                         {"ACTIVATION", Trigger::ACTIVATION},
                                         {"DEACTIVATION", Trigger::DEACTIVATION}},
                                        ctx);
    _loop = p.GetBool("loop", _loop);
}

void UiSoundPlayer::OnPointerClick(engine::PointerEventData& e) {
    // The second click of a double click arrives with a count of 2 and stays silent.
    if (e.clickCount == 1) PlaySound(Trigger::CLICK);
}

void UiSoundPlayer::PlaySound(Trigger trigger) {
    // MAX is the initial category and means none was set, so it has to be stopped before the table
    // lookup.
    if (trigger != _trigger || _audioName == UI_SOUND_CATEGORY::MAX) return;
    const auto& row = TableManager::Instance().UiSoundTableData()->FindData(_audioName);
    SoundManager::Instance().PlayEffectSound(row.fx_name, _loop, 1);
}

void UiBGMPlayer::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // The current value is passed as the fallback, so a template without this setting keeps row 0.
    _bgmSoundIndx = p.GetInt("bgmSoundIndx", _bgmSoundIndx);
    _trigger = engine::ReadTemplateEnum(p, "trigger", _trigger,
                                        {{"FIRST_FRAME", Trigger::FIRST_FRAME},
                                         {"ACTIVATION", Trigger::ACTIVATION},
                                         {"DEACTIVATION", Trigger::DEACTIVATION}},
                                        ctx);
}

void UiBGMPlayer::PlaySound(Trigger trigger) {
    // With the default ACTIVATION trigger, the music is requested again each time the object is
    // enabled.
    if (trigger == _trigger) SoundManager::Instance().PlayBGM(_bgmSoundIndx);
}

// Stored options written through to the preferences file.
#include "core/options/GameOptionUtil.h"

#include <optional>

#include "core/audio/SoundManager.h"
#include "engine/loop/Application.h"
#include "engine/storage/Preferences.h"

namespace {
/// The options of the current run, read from the stored preferences when first asked for; kept by the Application.
struct Options {
    // Constructing an option reads storage, so building this struct loads both values. The float
    // literal matters: it selects the Float constructor, and with it the type used for reading and
    // writing.
    GameOptionUtil::GameOption bgm{std::string(GameOptionUtil::BGM_VolumeKey), 1.0f};
    GameOptionUtil::GameOption effect{std::string(GameOptionUtil::EffectSound_VolumeKey), 1.0f};
};
struct StoredOptions {
    std::optional<Options> options;
};
// Hands out the optional itself, filled on return, so that ReadStoredOptions can empty it.
std::optional<Options>& Stored() {
    std::optional<Options>& options = engine::ApplicationStore<StoredOptions>().options;
    if (!options) options.emplace();
    return options;
}
} // namespace

GameOptionUtil::GameOption::GameOption(std::string playerPrefsName, int32_t defaultValue)
    : _type(OPTION_VALUE_TYPE::Int), _playerPrefsName(std::move(playerPrefsName)) {
    // Reads through the member, since the parameter has been moved from. Only the field of the
    // option's type is loaded; the others keep their defaults.
    _intValue = engine::Preferences::GetInt(_playerPrefsName, defaultValue);
}

GameOptionUtil::GameOption::GameOption(std::string playerPrefsName, float defaultValue)
    : _type(OPTION_VALUE_TYPE::Float), _playerPrefsName(std::move(playerPrefsName)) {
    _floatValue = engine::Preferences::GetFloat(_playerPrefsName, defaultValue);
}

GameOptionUtil::GameOption::GameOption(std::string playerPrefsName, std::string defaultValue)
    : _type(OPTION_VALUE_TYPE::String), _playerPrefsName(std::move(playerPrefsName)) {
    _stringValue = engine::Preferences::GetString(_playerPrefsName, defaultValue);
}

// The write follows the option's type, not the setter: on a Float option this changes _intValue
// but stores _floatValue again.
void GameOptionUtil::GameOption::SetIntValue(int32_t value) {
    _intValue = value;
    OnValueChanged();
}

void GameOptionUtil::GameOption::SetFloatValue(float value) {
    _floatValue = value;
    OnValueChanged();
}

void GameOptionUtil::GameOption::SetStringValue(std::string value) {
    _stringValue = std::move(value);
    OnValueChanged();
}

void GameOptionUtil::GameOption::OnValueChanged() const {
    switch (_type) {
    case OPTION_VALUE_TYPE::Int: engine::Preferences::SetInt(_playerPrefsName, _intValue); break;
    case OPTION_VALUE_TYPE::Float: engine::Preferences::SetFloat(_playerPrefsName, _floatValue); break;
    case OPTION_VALUE_TYPE::String: engine::Preferences::SetString(_playerPrefsName, _stringValue); break;
    }
    // Every setter call ends in a Save, so a run of small changes saves once per change.
    engine::Preferences::Save();
}

// The reference points into the stored options and dies when ReadStoredOptions resets them; fetch
// it anew instead of keeping it.
GameOptionUtil::GameOption& GameOptionUtil::_bgm_volume() { return Stored()->bgm; }
GameOptionUtil::GameOption& GameOptionUtil::_effectSound_volume() { return Stored()->effect; }

float GameOptionUtil::BGM_Volume() { return _bgm_volume().FloatValue(); }

// The option and the audio manager hold separate copies of the volume, so both must be set here to
// stay in step.
void GameOptionUtil::SetBGM_Volume(float volume) {
    _bgm_volume().SetFloatValue(volume);
    SoundManager::Instance().SetMusicVolume(volume);
}

float GameOptionUtil::EffectSound_Volume() { return _effectSound_volume().FloatValue(); }

void GameOptionUtil::SetEffectSound_Volume(float volume) {
    _effectSound_volume().SetFloatValue(volume);
    SoundManager::Instance().SetEffectVolume(volume);
}

void GameOptionUtil::ReadStoredOptions() {
    // Without the reset, Stored would find the options filled and return the old values. The audio
    // manager is not told of the values read again.
    Stored().reset();
    Stored();
}

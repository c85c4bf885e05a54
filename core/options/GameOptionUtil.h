// GameOptionUtil: the player's options kept in the stored preferences (music and effect volume).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Static accessors of the stored options; each setter writes through and also updates the audio manager.
/// Values are read from storage the first time the class is used. Main thread only.
class GameOptionUtil {
public:
    /// One stored option: its key, its value type and the value in the field of that type.
    class GameOption {
    public:
        enum class OPTION_VALUE_TYPE : int { Int = 0, Float = 1, String = 2 };

        /// Each constructor sets the type and reads the stored value of that type, `defaultValue` when absent.
        GameOption(std::string playerPrefsName, int32_t defaultValue);
        GameOption(std::string playerPrefsName, float defaultValue);
        GameOption(std::string playerPrefsName, std::string defaultValue);

        // Plain fields, never stored by themselves.
        OPTION_VALUE_TYPE _type;
        std::string _playerPrefsName;
        int32_t _intValue = 0;
        float _floatValue = 0;
        std::string _stringValue;

        int32_t IntValue() const { return _intValue; }
        float FloatValue() const { return _floatValue; }
        const std::string& StringValue() const { return _stringValue; }
        /// Each setter changes its field, then stores the value of the option's own type.
        void SetIntValue(int32_t value);
        void SetFloatValue(float value);
        void SetStringValue(std::string value);
        /// Writes the value of the option's type under its key.
        void OnValueChanged() const;
    };

    static constexpr std::string_view BGM_VolumeKey = "BGM_Volume";
    static constexpr std::string_view EffectSound_VolumeKey = "EffectSound_Volume";

    /// Music volume 0..1, stored under "BGM_Volume" (default 1).
    static float BGM_Volume();
    /// Stores the music volume and sets the audio manager's music volume (which stores "BGVolume").
    static void SetBGM_Volume(float volume);
    /// Effect volume 0..1, stored under "EffectSound_Volume" (default 1).
    static float EffectSound_Volume();
    /// Stores the effect volume and sets the audio manager's effect volume (which stores "EffectVolume").
    static void SetEffectSound_Volume(float volume);

    /// Reads both options from storage again, as the next run would (tests of a restart use it).
    static void ReadStoredOptions();

private:
    static GameOption& _bgm_volume();
    static GameOption& _effectSound_volume();
};

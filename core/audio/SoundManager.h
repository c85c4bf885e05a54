// SoundManager: background music on two alternating channels with fades, effects on one channel, stored volumes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "core/singleton/SingletonMarkers.h"
#include "engine/audio/Fwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
}

/// Scene-spanning audio manager, shown in the scene tree. Main thread only.
/// Music clips load from "Sounds/BGM/<name>", effects from "Sounds/FX/<name>" or a registered path; both are
/// cached by name once loaded; an effect not found is remembered until the asset store reports a change (a file, a
/// bundle or a cache entry), so a hit that names a missing clip costs no file lookup. Music starts with a 0.5-s fade-in; the "BGM", "Effect" and "Ui" groups of the
/// mixer "Sounds/SoundMixer" carry the channels.
class SoundManager : public MonoSingleton<SoundManager>, public IAppearable {
public:
    enum class InOut : int { FadeIn = 0, FadeOut = 1 };
    enum class MuteType : int { All = 0, BGM = 1, FXSound = 2 };

    static constexpr std::string_view _bgVolumePlayerprefabKey = "BGVolume";
    static constexpr std::string_view _effectVolumePlayerprefabKey = "EffectVolume";
    static constexpr std::string_view _bgSoundPath = "Sounds/BGM/";
    static constexpr std::string_view _effectSoundPath = "Sounds/FX/";
    static constexpr std::string_view _deviceVolumeZero = "0";
    static constexpr std::string_view _path = "Sounds/";
    /// Seconds a name is held by the no-overlap variant.
    static constexpr float NotOverlapHoldSeconds = 0.1f;

    // Volumes.
    float BGVolume() const { return _bgVolume; }
    float EffectVolume() const { return _effectVolume; }
    /// Sets the music volume (0..1) on the music channel and stores it under "BGVolume"; 0 pauses the music, a
    /// later non-zero volume restarts the remembered music from its start.
    void SetMusicVolume(float volume);
    /// Sets the effect volume (0..1) on the effect channel and stores it under "EffectVolume".
    void SetEffectVolume(float volume);

    // Music.
    /// Plays the named music (remembered even when the music volume is 0); see the class comment for fades.
    void PlayBGSound(std::string_view bgName, bool isCross, bool loop, bool bSameClipPass);
    /// Remembers the current music channel's clip name as the music played before.
    void SetBeforeBGM();
    /// Plays `clip` on the current music channel from `startVolume`, fading in to `endVolume`.
    void PlayBGSound(const engine::AudioClipPtr& clip, float startVolume, float endVolume, bool loop);
    /// Fades the current channel out and `clip` in on the other channel, which becomes the current one.
    void PlayCrossBGSound(const engine::AudioClipPtr& clip, float startVolume, float endVolume, bool loop);
    /// Starts a fade-in task on `channel` and keeps its handle; every fade lasts 0.5 s, `fadeTime` is not used.
    void FadeInBGSound(engine::AudioSource* channel, float startVolume, float endVolume, float fadeTime);
    /// Starts a fade-out task from the channel's present volume to 0, ending with the channel stopped.
    void FadeOutBGSound(engine::AudioSource* channel);
    /// The music of row `idx` of the music table (BgmLookup); nothing without the table registry or the row.
    void PlayBGM(int idx);
    void PlayBeforeBGSound();
    void StopBGSound();
    /// The cached music clip, else loaded and cached; null when missing.
    engine::AudioClipPtr FindBGSound(std::string_view key);
    void AddBGSound(std::string_view key);
    void RemoveBG(std::string_view name);

    // Effects.
    /// Plays an effect once (overlapping) or as the channel's looping clip; null when muted, at effect volume 0 or
    /// when the clip is missing.
    engine::AudioClipPtr PlayEffectSound(std::string_view effectName, bool loop, float volume);
    engine::AudioClipPtr PlayEffectOrCheck(std::string_view effectName, bool loop, bool invalideCheck, float volume);
    /// As PlayEffectSound once, refused while the same name was started here less than 0.1 s before.
    engine::AudioClipPtr PlayEffectSoundNotOverlap(std::string_view effectName, float volume);
    engine::AudioClipPtr PlayEffectOrCheckNotOverlap(std::string_view effectName, bool invalideCheck, float volume);
    engine::AudioClipPtr FindEffectSound(std::string_view key);
    void AddEffectSound(std::string_view key, std::string_view path, bool isStatic);
    void AddEffectSoundByOneBundle(std::string_view key, std::string_view oneKey, std::string_view path, bool isStatic);
    void AddEffectSound(std::string_view key, engine::AudioClipPtr clip, bool isStatic);
    void AddDynamicSoundResourcePath(std::string_view key, std::string_view path);
    void AddDynamicSoundResourcePathByOneBundle(std::string_view key, std::string_view oneKey, std::string_view path);
    void RemoveEffect(std::string_view name);
    /// Empties the registered paths and both caches; preloaded static effects stay.
    void Clear();

    // Mixer and device.
    /// Muting sets the mixer's exposed "Volume" to -80 dB; unmuting reloads the stored volumes and applies them.
    void SetMute(bool isMute, MuteType type);
    /// The device volume text the platform reports.
    void SetDeviceVolume(std::string_view volume) { _deviceVolume = std::string(volume); }
    const std::string& DeviceVolume() const { return _deviceVolume; }
    /// Replaces the mixer (and re-routes the channels to its groups).
    void SetAudioMixer(std::shared_ptr<engine::AudioMixer> mixer);

    // State, for screens and checks.
    engine::AudioSource* MusicChannel() const { return musicAudioSource; }
    engine::AudioSource* EffectChannel() const { return effectAudioSource; }
    engine::AudioSource* BackAudioTypeA() const { return backAudioTypeA; }
    engine::AudioSource* BackAudioTypeB() const { return backAudioTypeB; }
    const std::shared_ptr<engine::AudioMixer>& Mixer() const { return _audioMixer; }
    const std::string& CachedBgName() const { return _cachedBgName; }
    const std::string& BeforeBGSoundName() const { return _beforeBGSoundName; }
    /// Whether a music fade-in task is running.
    bool IsFadingIn() const;

protected:
    void OnCreate() override;

private:
    engine::Routine FadeBGSound(engine::AudioSource* musicSource, float startVolume, float endVolume, InOut fadeType);
    engine::Routine DelayEffectSoundProcess(std::string effectName);
    /// Starts a task only while the object is active, as every task of this manager.
    engine::RoutineHandle GuardedStart(engine::Routine routine);
    engine::AudioClipPtr LoadClip(std::string_view path, std::string_view oneKey = {});
    void RouteChannels();

    std::map<std::string, engine::AudioClipPtr, std::less<>> _bgAudios;
    std::map<std::string, engine::AudioClipPtr, std::less<>> _effectAudios;
    std::map<std::string, engine::AudioClipPtr, std::less<>> _staticEffectAudios;
    std::map<std::string, std::string, std::less<>> _dynamicResourcePath;
    std::map<std::string, std::string, std::less<>> _dynamicResourcePathByOneBundle;
    /// Effect names not found while the asset store stood at `_effectMissGeneration`.
    std::set<std::string, std::less<>> _effectMisses;
    uint64_t _effectMissGeneration = 0;
    /// What FindEffectSound last answered for a few short names: a fight names the same handful on every hit. An
    /// answer stands while nothing here that it came from changed (`_effectLookupChanges` the same) and, for a miss,
    /// while the remembered misses are still those of the asset store's present generation.
    struct RecentEffect {
        std::array<char, 48> name{};
        uint8_t length = 0;
        bool miss = false;
        uint64_t changes = 0;
        uint64_t missGeneration = 0;
        engine::AudioClipPtr clip;
    };
    std::array<RecentEffect, 16> _recentEffects{};
    size_t _recentEffectNext = 0;
    /// Moves with every change to the effect caches, the registered paths and the remembered misses.
    uint64_t _effectLookupChanges = 1;
    /// The recent answer for `key`, or null.
    RecentEffect* FindRecentEffect(std::string_view key);
    void RememberEffect(std::string_view key, const engine::AudioClipPtr& clip);
    /// Drops every recent answer (the caches, paths or misses they came from changed).
    void ForgetRecentEffects();
    engine::AudioSource* backAudioTypeA = nullptr;
    engine::AudioSource* backAudioTypeB = nullptr;
    engine::AudioSource* musicAudioSource = nullptr;
    engine::AudioSource* effectAudioSource = nullptr;
    std::shared_ptr<engine::AudioMixer> _audioMixer;
    std::shared_ptr<engine::AudioMixerGroup> _effectGroup;
    std::shared_ptr<engine::AudioMixerGroup> _bgmGroup;
    std::shared_ptr<engine::AudioMixerGroup> _uiGroup;
    float _bgVolume = 1;
    float _effectVolume = 1;
    std::string _beforeBGSoundName;
    std::string _cachedBgName;
    engine::RoutineHandle _bgmFadeIn;
    std::string _deviceVolume = "1";
    std::vector<std::string> _playEffectSounds;
};

// Music, effects, fades and the mixer of the audio manager.
#include "core/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/audio/BgmLookup.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/DeviceInfo.h"
#include "engine/storage/Preferences.h"

namespace {
/// The layout the game's mixer asset has; used when the asset is missing or unreadable.
std::shared_ptr<engine::AudioMixer> DefaultMixer() {
    // RouteChannels finds the groups by these exact names, and SetMute writes the exposed
    // parameter "Volume", so a rename here has to be made there too.
    auto mixer = engine::AudioMixer::Create("SoundMixer", "Master");
    mixer->AddGroup("BGM", "Master");
    mixer->AddGroup("Effect", "Master");
    mixer->AddGroup("Ui", "Master");
    mixer->ExposeVolume("Volume", "Master");
    return mixer;
}

// Saves on every call, so a volume survives even if the run ends abruptly; a caller that changes a
// value continuously pays for one save per change.
void StoreFloat(std::string_view key, float value) {
    engine::Preferences::SetFloat(key, value);
    engine::Preferences::Save();
}
} // namespace

// The stored volumes are read first because the music channels start at `_bgVolume`. The effect
// channel gets no volume here, since PlayEffectSound sets it before each sound.
void SoundManager::OnCreate() {
    _bgVolume = engine::Preferences::GetFloat(_bgVolumePlayerprefabKey, 1.0f);
    _effectVolume = engine::Preferences::GetFloat(_effectVolumePlayerprefabKey, 1.0f);
    // A mixer given to SetAudioMixer before creation is kept, which is why RouteChannels accepts
    // channels that are still null.
    if (!_audioMixer) {
        engine::AssetPtr asset = ResourceManager::Instance().Load(std::string(_path) + "SoundMixer", AssetBundleType::Audio);
        std::string error;
        if (asset) _audioMixer = engine::AudioMixer::FromJson(asset->Bytes(), &error);
        if (!_audioMixer) {
            // Only an asset that exists but cannot be parsed is reported; a missing one falls back
            // silently.
            if (asset) engine::Log::Warning("sound: " + error + ", using the built-in mixer layout");
            _audioMixer = DefaultMixer();
        }
    }
    backAudioTypeA = Owner().AddComponent<engine::AudioSource>();
    backAudioTypeB = Owner().AddComponent<engine::AudioSource>();
    effectAudioSource = Owner().AddComponent<engine::AudioSource>();
    musicAudioSource = backAudioTypeA;
    for (engine::AudioSource* channel : {backAudioTypeA, backAudioTypeB}) {
        channel->SetVolume(_bgVolume);
        channel->SetLoop(true);
    }
    // Has to come after both the mixer and the channels exist: it dereferences the mixer and skips
    // null channels, which would then stay unrouted.
    RouteChannels();
    // Built rather than assigned from a literal: GCC 12 misreads the inlined literal assignment (-Wrestrict).
    _deviceVolume = std::string(1, '1');
}

void SoundManager::SetAudioMixer(std::shared_ptr<engine::AudioMixer> mixer) {
    // Null is ignored because RouteChannels and SetMute use `_audioMixer` without a check.
    if (!mixer) return;
    _audioMixer = std::move(mixer);
    RouteChannels();
}

// Clears the groups before searching, so none from a replaced mixer lingers. A group the mixer
// lacks stays null, and its channels are then given a null output.
void SoundManager::RouteChannels() {
    _bgmGroup = _effectGroup = _uiGroup = nullptr;
    for (auto& group : _audioMixer->FindMatchingGroups("Master")) {
        if (group->Name() == "BGM") _bgmGroup = group;
        else if (group->Name() == "Effect") _effectGroup = group;
        else if (group->Name() == "Ui") _uiGroup = group;
    }
    if (backAudioTypeA) backAudioTypeA->SetOutputGroup(_bgmGroup);
    if (backAudioTypeB) backAudioTypeB->SetOutputGroup(_bgmGroup);
    if (effectAudioSource) effectAudioSource->SetOutputGroup(_effectGroup);
}

engine::RoutineHandle SoundManager::GuardedStart(engine::Routine routine) {
    // While inactive the routine is dropped without being started, and the empty handle is the
    // same value that marks "no fade" in `_bgmFadeIn`.
    if (!IsActiveAndEnabled()) return {};
    return StartRoutine(std::move(routine));
}

bool SoundManager::IsFadingIn() const { return _bgmFadeIn.IsRunning(); }

void SoundManager::SetMusicVolume(float volume) {
    // Set before anything is played, because PlayBGSound takes its fade target from `_bgVolume`
    // and refuses to play while it is 0 or less.
    _bgVolume = volume;
    musicAudioSource->SetVolume(volume);
    StoreFloat(_bgVolumePlayerprefabKey, volume);
    if (volume <= 0) {
        musicAudioSource->Pause();
        return;
    }
    if (!musicAudioSource->IsPlaying()) {
        // The remembered clip is usually still on the channel, so `bSameClipPass` has to be true
        // or PlayBGSound would return early. The fade then starts from 0, replacing the volume set
        // above.
        PlayBGSound(_cachedBgName, false, true, true);
    } else if (_bgmFadeIn.IsRunning()) {
        // The running fade aims at the old volume: start the music again towards the new one.
        StopRoutine(_bgmFadeIn);
        // A stopped fade never reaches the line at its end that clears the handle, so it is
        // cleared here.
        _bgmFadeIn = {};
        PlayBGSound(_cachedBgName, false, true, true);
    }
}

void SoundManager::SetEffectVolume(float volume) {
    _effectVolume = volume;
    effectAudioSource->SetVolume(volume);
    StoreFloat(_effectVolumePlayerprefabKey, volume);
}

// The name is remembered before the volume check so that SetMusicVolume can start this music once
// the volume rises above 0. A silent call loads no clip. `bSameClipPass` matters only without a
// cross-fade: the cross branch compares clip names and never fades a track into itself.
void SoundManager::PlayBGSound(std::string_view bgName, bool isCross, bool loop, bool bSameClipPass) {
    if (bgName.empty()) return;
    _cachedBgName = std::string(bgName);
    if (_bgVolume <= 0) return;
    engine::AudioClipPtr clip = FindBGSound(bgName);
    if (!clip) return;
    const engine::AudioClipPtr& current = musicAudioSource->Clip();
    // Comparing pointers is enough because FindBGSound returns the same object for a name as long
    // as it stays cached.
    if (clip == current && !bSameClipPass) return;
    if (!isCross) {
        // Must run before the new clip is put on the channel, or the new music would be recorded
        // as the earlier one.
        if (current) SetBeforeBGM();
        PlayBGSound(clip, 0, _bgVolume, loop);
    } else if (!current || current->Name() != clip->Name()) {
        if (current) SetBeforeBGM();
        PlayCrossBGSound(clip, 0, _bgVolume, loop);
    }
}

void SoundManager::SetBeforeBGM() {
    // Read from the channel's clip rather than `_cachedBgName`, which PlayBGSound has already
    // overwritten with the new name. An empty channel leaves the earlier value alone.
    if (const engine::AudioClipPtr& clip = musicAudioSource->Clip()) _beforeBGSoundName = clip->Name();
}

void SoundManager::PlayBGSound(const engine::AudioClipPtr& clip, float startVolume, float endVolume, bool loop) {
    musicAudioSource->SetClip(clip);
    // Set before Play so the new clip does not begin at the volume left over from the last one.
    musicAudioSource->SetVolume(startVolume);
    musicAudioSource->SetLoop(loop);
    musicAudioSource->Play();
    FadeInBGSound(musicAudioSource, startVolume, endVolume, 0.5f);
}

void SoundManager::PlayCrossBGSound(const engine::AudioClipPtr& clip, float startVolume, float endVolume, bool loop) {
    // Starts from the channel's present volume, so a track still fading in fades out from where it
    // stands. Its unfinished fade-in is stopped by FadeInBGSound below, which keeps the two from
    // pulling on the same channel.
    FadeOutBGSound(musicAudioSource);
    engine::AudioSource* other = musicAudioSource == backAudioTypeA ? backAudioTypeB : backAudioTypeA;
    other->SetClip(clip);
    other->SetVolume(startVolume);
    other->SetLoop(loop);
    other->Play();
    FadeInBGSound(other, startVolume, endVolume, 0.5f);
    // Switched last, since the fade-out and the choice of `other` both depend on the old value.
    musicAudioSource = other;
}

void SoundManager::FadeInBGSound(engine::AudioSource* channel, float startVolume, float endVolume, float) {
    // Two fade-ins never fight over the music: the newer one wins.
    if (_bgmFadeIn.IsRunning()) StopRoutine(_bgmFadeIn);
    _bgmFadeIn = GuardedStart(FadeBGSound(channel, startVolume, endVolume, InOut::FadeIn));
}

void SoundManager::FadeOutBGSound(engine::AudioSource* channel) {
    GuardedStart(FadeBGSound(channel, channel->Volume(), 0, InOut::FadeOut));
}

// Doubling the elapsed time makes a fade last half a second. From 0 to 0.8 with frames of 0.25 s,
// `t` runs 0.5, 1.0, 1.5 and the volume 0.4, 0.8, 0.8. The clamp prevents overshoot, and testing
// `t` after the wait lets the final volume stand for a frame before the routine ends.
engine::Routine SoundManager::FadeBGSound(engine::AudioSource* musicSource, float startVolume, float endVolume,
                                          InOut fadeType) {
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::DeltaTime();
        const float t = 2 * elapsed;
        const float k = std::clamp(t, 0.0f, 1.0f);
        musicSource->SetVolume(startVolume + (endVolume - startVolume) * k);
        co_await engine::NextFrame{};
        if (t > 1) break;
    }
    if (fadeType == InOut::FadeOut) {
        musicSource->Stop();
    } else {
        // Marks the fade as finished for IsFadingIn and SetMusicVolume. Clearing the shared handle
        // is right because FadeInBGSound allows one fade-in at a time.
        _bgmFadeIn = {};
    }
}

void SoundManager::PlayBGM(int idx) {
    const std::optional<BgmTrack> track = BgmLookup::Get().Find(idx);
    // An unknown row leaves the current music playing. A known row whose clip is already on the
    // channel does not restart it.
    if (!track) return;
    PlayBGSound(track->name, false, track->loop, false);
}

// PlayBGSound records the music it replaces, so the remembered name changes during this call. The
// argument is a view of that same string, so PlayBGSound must be done with `bgName` before it
// calls SetBeforeBGM.
void SoundManager::PlayBeforeBGSound() { PlayBGSound(_beforeBGSoundName, false, true, false); }

// The clip and the remembered name stay, so a later SetMusicVolume above 0 finds nothing playing
// and starts that music again.
void SoundManager::StopBGSound() { musicAudioSource->Stop(); }

// Caches nothing; that is left to the callers. An empty `oneKey` selects the plain load, any other
// the load from that bundle. A missing asset or one of another kind gives null without a log line,
// while a failed decode is logged with the asset's origin.
engine::AudioClipPtr SoundManager::LoadClip(std::string_view path, std::string_view oneKey) {
    ResourceManager& resources = ResourceManager::Instance();
    engine::AssetPtr asset = oneKey.empty() ? resources.Load(path, AssetBundleType::Audio)
                                            : resources.LoadByOnBundle(path, oneKey, AssetBundleType::Audio);
    if (!asset || asset->Kind() != engine::AssetKind::AudioClip) return nullptr;
    std::string error;
    engine::AudioClipPtr clip = engine::AudioClip::FromWav(asset->Name(), std::string(asset->Bytes()), &error);
    if (!clip) engine::Log::Warning("sound: " + error + " (" + asset->Origin() + ")");
    return clip;
}

engine::AudioClipPtr SoundManager::FindBGSound(std::string_view key) {
    if (auto it = _bgAudios.find(key); it != _bgAudios.end()) return it->second;
    engine::AudioClipPtr clip = LoadClip(std::string(_bgSoundPath) + std::string(key));
    // Only successes are cached, so a missing music name is looked up again on every request,
    // unlike a missing effect.
    if (clip) _bgAudios.emplace(std::string(key), clip);
    return clip;
}

void SoundManager::AddBGSound(std::string_view key) {
    if (!_bgAudios.contains(key)) FindBGSound(key);
}

void SoundManager::RemoveBG(std::string_view name) {
    if (auto it = _bgAudios.find(name); it != _bgAudios.end()) _bgAudios.erase(it);
}

engine::AudioClipPtr SoundManager::PlayEffectSound(std::string_view effectName, bool loop, float volume) {
    // Both refusals come before the lookup, so a muted game loads no effect clips.
    if (engine::DeviceInfo::IsMuted()) return nullptr;
    if (_effectVolume <= 0) return nullptr;
    engine::AudioClipPtr clip = FindEffectSound(effectName);
    if (!clip) return nullptr;
    // `volume` scales the player's setting: 0.5 with a factor of 0.8 gives 0.4. It is written to
    // the one shared effect channel, so each call replaces the factor of the call before.
    effectAudioSource->SetVolume(_effectVolume * volume);
    if (!loop) {
        effectAudioSource->PlayOneShot(clip);
    } else {
        // A looping effect takes the channel's own clip slot, so a second loop replaces the first.
        effectAudioSource->SetClip(clip);
        effectAudioSource->SetLoop(true);
        effectAudioSource->Play();
    }
    return clip;
}

engine::AudioClipPtr SoundManager::PlayEffectOrCheck(std::string_view effectName, bool loop, bool invalideCheck,
                                                     float volume) {
    if (invalideCheck) return nullptr;
    return PlayEffectSound(effectName, loop, volume);
}

engine::AudioClipPtr SoundManager::PlayEffectSoundNotOverlap(std::string_view effectName, float volume) {
    if (std::find(_playEffectSounds.begin(), _playEffectSounds.end(), effectName) != _playEffectSounds.end())
        return nullptr;
    // The name is held even if the effect then turns out to be muted or missing. While the object
    // is inactive no hold is made, so repeats are not refused.
    GuardedStart(DelayEffectSoundProcess(std::string(effectName)));
    return PlayEffectSound(effectName, false, volume);
}

engine::AudioClipPtr SoundManager::PlayEffectOrCheckNotOverlap(std::string_view effectName, bool invalideCheck,
                                                               float volume) {
    if (invalideCheck) return nullptr;
    return PlayEffectSoundNotOverlap(effectName, volume);
}

// Takes its own copy of the name because it is needed again after the wait, when the caller's text
// may be gone. The entry is searched for again then, since other names may have come and gone and
// moved it.
engine::Routine SoundManager::DelayEffectSoundProcess(std::string effectName) {
    _playEffectSounds.push_back(effectName);
    co_await CoroutineManager::Waitforseconds(NotOverlapHoldSeconds);
    if (auto it = std::find(_playEffectSounds.begin(), _playEffectSounds.end(), effectName);
        it != _playEffectSounds.end())
        _playEffectSounds.erase(it);
}

// An unused slot has `changes` 0 while the counter starts at 1, so it matches nothing, not even an
// empty key. The length is compared because a reused slot keeps old characters: "hit" written over
// "explosion" leaves "hitlosion" with length 3.
SoundManager::RecentEffect* SoundManager::FindRecentEffect(std::string_view key) {
    for (RecentEffect& recent : _recentEffects)
        if (recent.changes == _effectLookupChanges && recent.length == key.size() &&
            std::string_view(recent.name.data(), recent.length) == key)
            return &recent;
    return nullptr;
}

void SoundManager::ForgetRecentEffects() {
    ++_effectLookupChanges;
    // The new count already makes the old answers stale; resetting the slots also lets go of the
    // clips they hold.
    for (RecentEffect& recent : _recentEffects) recent = RecentEffect{};
}

// Stamps the answer with the present counters, so callers must update `_effectLookupChanges` and
// `_effectMissGeneration` first. Names over 48 characters are skipped and simply take the full
// lookup each time.
void SoundManager::RememberEffect(std::string_view key, const engine::AudioClipPtr& clip) {
    if (key.size() > RecentEffect{}.name.size()) return;
    // A name answered before is answered afresh in its own place.
    RecentEffect* found = FindRecentEffect(key);
    if (!found) {
        found = &_recentEffects[_recentEffectNext];
        // The slots form a ring: after slot 15 the next is (15 + 1) % 16 = 0, so the slot filled
        // longest ago is overwritten.
        _recentEffectNext = (_recentEffectNext + 1) % _recentEffects.size();
    }
    RecentEffect& recent = *found;
    std::copy(key.begin(), key.end(), recent.name.begin());
    recent.length = static_cast<uint8_t>(key.size());
    recent.miss = !clip;
    recent.changes = _effectLookupChanges;
    recent.missGeneration = _effectMissGeneration;
    recent.clip = clip;
}

engine::AudioClipPtr SoundManager::FindEffectSound(std::string_view key) {
    // The asset store's generation, asked at most once per look-up as the full look-up asks it.
    std::optional<uint64_t> generationNow;
    if (const RecentEffect* recent = FindRecentEffect(key)) {
        // A found clip needs no check against the asset store, because cached clips stay valid
        // here until they are removed.
        if (!recent->miss) return recent->clip;
        // A miss stands while the misses remembered are still those it was one of and the store has not moved.
        if (recent->missGeneration == _effectMissGeneration) {
            generationNow = ResourceManager::Instance().AssetGeneration();
            if (*generationNow == _effectMissGeneration) return nullptr;
        }
    }
    // The ordinary cache is asked before the static one, so it wins when both hold the name. Both
    // come before the misses, so a clip added after a miss is found even though its name is still
    // listed there.
    if (auto it = _effectAudios.find(key); it != _effectAudios.end()) {
        RememberEffect(key, it->second);
        return it->second;
    }
    if (auto it = _staticEffectAudios.find(key); it != _staticEffectAudios.end()) {
        RememberEffect(key, it->second);
        return it->second;
    }
    ResourceManager& resources = ResourceManager::Instance();
    if (!_effectMisses.empty()) {
        // Battles name sounds the content may not have, on every hit: a miss is looked up again only once the
        // asset store has changed, never on a guess of time.
        if (!generationNow) generationNow = resources.AssetGeneration();
        // All misses share one generation, so they are dropped together. Raising the counter also
        // retires the recent answers, and those for found clips are refilled from the caches at
        // their next use.
        if (*generationNow != _effectMissGeneration) {
            _effectMisses.clear();
            ++_effectLookupChanges;
        } else if (_effectMisses.contains(key)) {
            RememberEffect(key, nullptr);
            return nullptr;
        }
    }
    const auto path = _dynamicResourcePath.find(key);
    const std::string file = path != _dynamicResourcePath.end() ? path->second
                                                                : std::string(_effectSoundPath) + std::string(key);
    // Watched and read before the lookup, so a clip that appears while it runs moves the generation past the miss.
    resources.WatchForAssets(file);
    const uint64_t generation = resources.AssetGeneration();
    engine::AudioClipPtr clip;
    if (path != _dynamicResourcePath.end()) {
        auto bundle = _dynamicResourcePathByOneBundle.find(key);
        // An empty bundle name makes LoadClip use the plain load, which is how a path registered
        // without a bundle is read.
        clip = LoadClip(file, bundle != _dynamicResourcePathByOneBundle.end() ? bundle->second : "");
    } else {
        clip = LoadClip(file);
    }
    // Raised before RememberEffect stamps the new answer; raised afterwards, it would make that
    // answer stale at once.
    ++_effectLookupChanges;
    if (clip) {
        _effectAudios.emplace(std::string(key), clip);
        RememberEffect(key, clip);
    } else {
        // The first miss sets the generation for the whole set. If the set holds misses from
        // generation 7 but 8 was read for this lookup, the name is not recorded and the next
        // request searches again.
        if (_effectMisses.empty()) _effectMissGeneration = generation;
        if (generation == _effectMissGeneration) {
            _effectMisses.emplace(key);
            RememberEffect(key, nullptr);
        }
    }
    return clip;
}

void SoundManager::AddEffectSound(std::string_view key, std::string_view path, bool isStatic) {
    // Needed even though the caches are asked before the misses: a recent answer comes ahead of
    // both and would hide the new clip.
    ForgetRecentEffects();
    auto& cache = isStatic ? _staticEffectAudios : _effectAudios;
    // The first clip under a name wins; replacing an ordinary one takes RemoveEffect first.
    if (cache.contains(key)) return;
    if (engine::AudioClipPtr clip = LoadClip(path)) cache.emplace(std::string(key), std::move(clip));
}

void SoundManager::AddEffectSoundByOneBundle(std::string_view key, std::string_view oneKey, std::string_view path,
                                             bool isStatic) {
    ForgetRecentEffects();
    auto& cache = isStatic ? _staticEffectAudios : _effectAudios;
    if (cache.contains(key)) return;
    if (engine::AudioClipPtr clip = LoadClip(path, oneKey)) cache.emplace(std::string(key), std::move(clip));
}

void SoundManager::AddEffectSound(std::string_view key, engine::AudioClipPtr clip, bool isStatic) {
    ForgetRecentEffects();
    auto& cache = isStatic ? _staticEffectAudios : _effectAudios;
    if (!clip || cache.contains(key)) return;
    cache.emplace(std::string(key), std::move(clip));
}

void SoundManager::AddDynamicSoundResourcePath(std::string_view key, std::string_view path) {
    ForgetRecentEffects();
    // A newly registered path may lead to a file the earlier search did not try, so the miss is
    // forgotten. A name already registered keeps its first path, and its miss stands.
    if (_dynamicResourcePath.try_emplace(std::string(key), std::string(path)).second)
        _effectMisses.erase(std::string(key));
}

void SoundManager::AddDynamicSoundResourcePathByOneBundle(std::string_view key, std::string_view oneKey,
                                                          std::string_view path) {
    // FindEffectSound reads this map only for names that also have a registered path, so the two
    // entries are made together.
    _dynamicResourcePathByOneBundle.try_emplace(std::string(key), std::string(oneKey));
    AddDynamicSoundResourcePath(key, path);
}

void SoundManager::RemoveEffect(std::string_view name) {
    // Without this a recent answer would go on returning the removed clip. A static clip of the
    // same name is untouched and answers from then on.
    ForgetRecentEffects();
    if (auto it = _effectAudios.find(name); it != _effectAudios.end()) _effectAudios.erase(it);
}

void SoundManager::Clear() {
    ForgetRecentEffects();
    // With the registered paths gone, a missed name may now resolve to the default folder, so the
    // old misses no longer hold. The next miss sets a fresh generation.
    _effectMisses.clear();
    _dynamicResourcePath.clear();
    _dynamicResourcePathByOneBundle.clear();
    _effectAudios.clear();
    _bgAudios.clear();
}

void SoundManager::SetMute(bool isMute, MuteType type) {
    if (isMute) {
        const float db = engine::AudioMixer::VolumeToDecibel(0);
        switch (type) {
        case MuteType::All: _audioMixer->SetFloat("Volume", db); break;
        case MuteType::BGM:
            if (_bgmGroup) _bgmGroup->Mixer().SetFloat("Volume", db);
            break;
        case MuteType::FXSound:
            if (_effectGroup) _effectGroup->Mixer().SetFloat("Volume", db);
            break;
        }
        return;
    }
    // The fallback of 1.0 matches OnCreate, so a player who never stored a volume gets full volume
    // in both places.
    _bgVolume = engine::Preferences::GetFloat(_bgVolumePlayerprefabKey, 1.0f);
    _effectVolume = engine::Preferences::GetFloat(_effectVolumePlayerprefabKey, 1.0f);
    if (_bgmGroup) _bgmGroup->Mixer().SetFloat("Volume", engine::AudioMixer::VolumeToDecibel(_bgVolume));
    if (_effectGroup) _effectGroup->Mixer().SetFloat("Volume", engine::AudioMixer::VolumeToDecibel(_effectVolume));
}

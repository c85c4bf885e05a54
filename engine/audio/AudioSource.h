// AudioSource: a component that plays one clip (optionally looping) plus overlapping one-shots through a mixer group.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Fwd.h"
#include "engine/scene/Component.h"

namespace engine {

/// The heard gain of a voice is volume x (one-shot scale) x the output group's gain up to its root.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return _clip; }
    /// Sets the clip Play() starts; the playing voice goes on until Play or Stop.
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    /// 0..1 (clamped), applied at once to everything the source plays.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return _group; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);

    /// Starts the clip from its beginning (stopping the previous play of it); nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Pauses the clip; Play() afterwards starts it again from the beginning, UnPause() goes on.
    void Pause();
    void UnPause();
    /// True while the clip started by Play() sounds (one-shots do not count).
    bool IsPlaying() const;
    /// Plays `clip` once at volume x `volumeScale`, overlapping whatever the source plays.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    /// Makes room for `count` one-shots sounding at once, so starting them within that allocates nothing.
    void ReserveOneShots(size_t count) {
        _oneShotVoices.reserve(count);
        _oneShotScales.reserve(count);
    }
    /// Pushes the current gains to the backend (the mixer calls it after a change).
    void RefreshGain();

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnDisable() override;

private:
    float GroupGain() const;
    /// Drops the one-shots that no longer sound, keeping the order of the others. Whatever walks the list (a gain
    /// change, a stop) drops them first, so only voices still sounding are ever told anything.
    void DropEndedOneShots(AudioBackend& out);
    /// The fewest one-shots kept before a new one makes the source look for ended ones.
    static constexpr size_t MinDropAt = 16;
    AudioClipPtr _clip;
    float _volume = 1;
    bool _loop = false;
    std::shared_ptr<AudioMixerGroup> _group;
    VoiceId _voice = 0;
    /// The one-shots sounding (or not yet found ended), oldest first, and each one's volume scale: the voices kept
    /// apart so the backend is asked after them all in one call.
    std::vector<VoiceId> _oneShotVoices;
    std::vector<float> _oneShotScales;
    /// The list's length at which a new one-shot first drops the ended ones.
    size_t _dropAt = MinDropAt;
};

} // namespace engine

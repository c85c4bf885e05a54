// AudioSource: a component that plays one clip (optionally looping) plus overlapping one-shots through a mixer group.
#pragma once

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

    const AudioClipPtr& Clip() const { return clip_; }
    /// Sets the clip Play() starts; the playing voice goes on until Play or Stop.
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    /// 0..1 (clamped), applied at once to everything the source plays.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return group_; }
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

    /// Pushes the current gains to the backend (the mixer calls it after a change).
    void RefreshGain();

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnDisable() override;

private:
    float GroupGain() const;
    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    std::shared_ptr<AudioMixerGroup> group_;
    VoiceId voice_ = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

} // namespace engine

// Audio source voices and their gains.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::AudioSource() { Audio::Register(this); }

AudioSource::~AudioSource() {
    Stop();
    Audio::Unregister(this);
}

float AudioSource::GroupGain() const { return group_ ? group_->EffectiveGain() : 1.0f; }

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    RefreshGain();
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
    group_ = std::move(group);
    RefreshGain();
}

void AudioSource::Play() {
    AudioBackend& out = Audio::Backend();
    if (voice_) out.Stop(voice_);
    voice_ = 0;
    if (!clip_) return;
    voice_ = out.Play(*clip_, volume_ * GroupGain(), loop_);
}

void AudioSource::Stop() {
    AudioBackend& out = Audio::Backend();
    if (voice_) out.Stop(voice_);
    voice_ = 0;
    for (const OneShot& s : oneShots_) out.Stop(s.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (voice_) Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (voice_) Audio::Backend().Resume(voice_);
}

bool AudioSource::IsPlaying() const { return voice_ && Audio::Backend().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    AudioBackend& out = Audio::Backend();
    // Finished one-shots are dropped here so the list stays as long as what overlaps.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !out.IsPlaying(s.voice); });
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    if (VoiceId v = out.Play(*clip, volume_ * scale * GroupGain(), false)) oneShots_.push_back({v, scale});
}

void AudioSource::RefreshGain() {
    AudioBackend& out = Audio::Backend();
    const float group = GroupGain();
    if (voice_) out.SetGain(voice_, volume_ * group);
    for (const OneShot& s : oneShots_) out.SetGain(s.voice, volume_ * s.scale * group);
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine

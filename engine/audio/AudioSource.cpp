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

float AudioSource::GroupGain() const { return _group ? _group->EffectiveGain() : 1.0f; }

void AudioSource::SetVolume(float volume) {
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Every voice already sounds at this volume (group changes refresh them on their own), and an effect channel
    // is set before each of its one-shots: refreshing them all again would be work for nothing.
    if (clamped == _volume) return;
    _volume = clamped;
    RefreshGain();
}

void AudioSource::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
    _group = std::move(group);
    RefreshGain();
}

void AudioSource::Play() {
    AudioBackend& out = Audio::Backend();
    if (_voice) out.Stop(_voice);
    _voice = 0;
    if (!_clip) return;
    _voice = out.Play(*_clip, _volume * GroupGain(), _loop);
}

void AudioSource::Stop() {
    AudioBackend& out = Audio::Backend();
    if (_voice) out.Stop(_voice);
    _voice = 0;
    for (const OneShot& s : _oneShots) out.Stop(s.voice);
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (_voice) Audio::Backend().Pause(_voice);
}

void AudioSource::UnPause() {
    if (_voice) Audio::Backend().Resume(_voice);
}

bool AudioSource::IsPlaying() const { return _voice && Audio::Backend().IsPlaying(_voice); }

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    AudioBackend& out = Audio::Backend();
    // Finished one-shots are dropped here so the list stays as long as what overlaps.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !out.IsPlaying(s.voice); });
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    if (VoiceId v = out.Play(*clip, _volume * scale * GroupGain(), false)) _oneShots.push_back({v, scale});
}

void AudioSource::RefreshGain() {
    AudioBackend& out = Audio::Backend();
    const float group = GroupGain();
    if (_voice) out.SetGain(_voice, _volume * group);
    for (const OneShot& s : _oneShots) out.SetGain(s.voice, _volume * s.scale * group);
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine

// Audio source voices and their gains.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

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
    DropEndedOneShots(out);
    for (VoiceId v : _oneShotVoices) out.Stop(v);
    _oneShotVoices.clear();
    _oneShotScales.clear();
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
    // Finished one-shots are dropped once the list has doubled since they last were (or has no room left), so the
    // list stays within twice what overlaps while a one-shot costs a constant share of one look at the whole list.
    if (_oneShotVoices.size() >= _dropAt || _oneShotVoices.size() == _oneShotVoices.capacity())
        DropEndedOneShots(out);
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    if (VoiceId v = out.Play(*clip, _volume * scale * GroupGain(), false)) {
        _oneShotVoices.push_back(v);
        _oneShotScales.push_back(scale);
    }
}

void AudioSource::DropEndedOneShots(AudioBackend& out) {
    constexpr size_t kChunk = 64;
    std::array<bool, kChunk> playing{};
    size_t kept = 0;
    for (size_t at = 0; at < _oneShotVoices.size(); at += kChunk) {
        const size_t n = std::min(kChunk, _oneShotVoices.size() - at);
        out.ArePlaying(std::span<const VoiceId>(_oneShotVoices.data() + at, n), std::span<bool>(playing.data(), n));
        // Closed up in place: a kept one never moves past where it stood.
        for (size_t k = 0; k < n; ++k) {
            if (!playing[k]) continue;
            _oneShotVoices[kept] = _oneShotVoices[at + k];
            _oneShotScales[kept] = _oneShotScales[at + k];
            ++kept;
        }
    }
    _oneShotVoices.resize(kept);
    _oneShotScales.resize(kept);
    _dropAt = std::max(MinDropAt, 2 * kept);
}

void AudioSource::RefreshGain() {
    AudioBackend& out = Audio::Backend();
    const float group = GroupGain();
    if (_voice) out.SetGain(_voice, _volume * group);
    DropEndedOneShots(out);
    for (size_t i = 0; i < _oneShotVoices.size(); ++i)
        out.SetGain(_oneShotVoices[i], _volume * _oneShotScales[i] * group);
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine

// The recording backend.
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Application.h"

namespace engine {

double NullAudioBackend::Now() { return Application::HasCurrent() ? Application::Current().RealTime() : 0.0; }

VoiceId NullAudioBackend::Play(const AudioClip& clip, float gain, bool loop) {
    const VoiceId id = Audio::NextVoiceId();
    Voice v;
    v.clip = clip.Name();
    v.gain = gain;
    v.loop = loop;
    v.startedAt = Now();
    v.length = clip.Length();
    _voices.emplace(id, v);
    _calls.push_back({CallKind::PLAY, id, clip.Name(), gain, loop});
    return id;
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.gain = gain;
    _calls.push_back({CallKind::SET_GAIN, voice, it->second.clip, gain, it->second.loop});
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.stopped = true;
    _calls.push_back({CallKind::STOP, voice, it->second.clip, it->second.gain, it->second.loop});
}

void NullAudioBackend::Pause(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.paused = true;
    _calls.push_back({CallKind::PAUSE, voice, it->second.clip, it->second.gain, it->second.loop});
}

void NullAudioBackend::Resume(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.paused = false;
    _calls.push_back({CallKind::RESUME, voice, it->second.clip, it->second.gain, it->second.loop});
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    const Voice& v = it->second;
    if (v.stopped || v.paused) return false;
    // Pausing does not shift the end here; a one-shot paused and resumed may end early, which no caller relies on.
    return v.loop || Now() - v.startedAt < v.length;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

int NullAudioBackend::CountPlaying(std::string_view clip) const {
    int n = 0;
    for (const auto& [id, v] : _voices)
        if (v.clip == clip && IsPlaying(id)) ++n;
    return n;
}

int NullAudioBackend::PlayCount(std::string_view clip) const {
    int n = 0;
    for (const Call& c : _calls)
        if (c.kind == CallKind::PLAY && c.clip == clip) ++n;
    return n;
}

} // namespace engine

// The recording backend.
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Application.h"

namespace engine {

namespace {
bool IdBefore(const std::pair<VoiceId, NullAudioBackend::Voice>& entry, VoiceId id) { return entry.first < id; }
} // namespace

double NullAudioBackend::Now() { return Application::HasCurrent() ? Application::Current().RealTime() : 0.0; }

NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) {
    // A source asks after its one-shots oldest first, and they mostly stand side by side here: the entry after the
    // one found last is tried before a search.
    for (size_t at : {_lastFound + 1, _lastFound})
        if (at < _voices.size() && _voices[at].first == voice) {
            _lastFound = at;
            return &_voices[at].second;
        }
    auto it = std::lower_bound(_voices.begin(), _voices.end(), voice, IdBefore);
    if (it == _voices.end() || it->first != voice) return nullptr;
    _lastFound = static_cast<size_t>(it - _voices.begin());
    return &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    return const_cast<NullAudioBackend*>(this)->FindVoice(voice);
}

void NullAudioBackend::Record(Call call) {
    // The record never holds more than twice the calls kept, so its whole room is taken once and never again.
    if (_calls.capacity() < 2 * MaxRecordedCalls) _calls.reserve(2 * MaxRecordedCalls);
    // Dropping the older half at once keeps the cost of a call constant on average and reuses the storage.
    if (_calls.size() >= 2 * MaxRecordedCalls)
        _calls.erase(_calls.begin(), _calls.begin() + static_cast<std::ptrdiff_t>(_calls.size() - MaxRecordedCalls));
    _calls.push_back(std::move(call));
}

void NullAudioBackend::ForgetEndedVoices() {
    if (_voices.size() < _forgetAt) return;
    const double now = Now();
    // A paused voice may be resumed and a looping one sounds until stopped; the rest can never sound again.
    std::erase_if(_voices, [now](const auto& entry) {
        const Voice& v = entry.second;
        return v.stopped || (!v.loop && !v.paused && now - v.startedAt >= v.length);
    });
    _forgetAt = std::max<size_t>(64, 2 * _voices.size());
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, float gain, bool loop) {
    ForgetEndedVoices();
    const VoiceId id = Audio::NextVoiceId();
    Voice v;
    v.clip = clip.Name();
    v.gain = gain;
    v.loop = loop;
    v.startedAt = Now();
    v.length = clip.Length();
    auto at = std::lower_bound(_voices.begin(), _voices.end(), id, IdBefore);
    _voices.emplace(at, id, std::move(v));
    Record({CallKind::PLAY, id, clip.Name(), gain, loop});
    return id;
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    Voice* v = FindVoice(voice);
    if (!v) return;
    v->gain = gain;
    Record({CallKind::SET_GAIN, voice, v->clip, gain, v->loop});
}

void NullAudioBackend::Stop(VoiceId voice) {
    Voice* v = FindVoice(voice);
    if (!v) return;
    v->stopped = true;
    Record({CallKind::STOP, voice, v->clip, v->gain, v->loop});
}

void NullAudioBackend::Pause(VoiceId voice) {
    Voice* v = FindVoice(voice);
    if (!v) return;
    v->paused = true;
    Record({CallKind::PAUSE, voice, v->clip, v->gain, v->loop});
}

void NullAudioBackend::Resume(VoiceId voice) {
    Voice* v = FindVoice(voice);
    if (!v) return;
    v->paused = false;
    Record({CallKind::RESUME, voice, v->clip, v->gain, v->loop});
}

bool NullAudioBackend::Sounds(const Voice& voice, double now) {
    if (voice.stopped || voice.paused) return false;
    // Pausing does not shift the end here; a one-shot paused and resumed may end early, which no caller relies on.
    return voice.loop || now - voice.startedAt < voice.length;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Sounds(*v, Now());
}

void NullAudioBackend::ArePlaying(std::span<const VoiceId> voices, std::span<bool> playing) const {
    if (voices.empty()) return;
    const double now = Now();
    auto from = _voices.begin();
    for (size_t i = 0; i < voices.size(); ++i) {
        const VoiceId id = voices[i];
        // A source's one-shots come oldest first, in the order of their ids, and mostly stand side by side here;
        // an id out of that order is looked for over the whole list.
        if (from != _voices.begin() && std::prev(from)->first >= id) from = _voices.begin();
        // A few steps first: what lies between two of a source's one-shots is mostly a handful of other voices.
        auto it = from;
        for (int step = 0; step < 8 && it != _voices.end() && it->first < id; ++step) ++it;
        if (it != _voices.end() && it->first < id) it = std::lower_bound(it, _voices.end(), id, IdBefore);
        if (it == _voices.end() || it->first != id) {
            playing[i] = false;
            from = it;
            continue;
        }
        playing[i] = Sounds(it->second, now);
        _lastFound = static_cast<size_t>(it - _voices.begin());
        from = it + 1;
    }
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

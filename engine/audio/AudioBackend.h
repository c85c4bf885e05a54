// AudioBackend: what the audio sources need of an output device: voices that play clips at a gain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/Fwd.h"

namespace engine {

/// A playing clip; 0 is "none". Ids are never reused within a run.
using VoiceId = uint64_t;

/// Main thread only. Gains are linear (0..1 and above).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// "sdl-mixer", "null".
    virtual std::string_view Name() const = 0;
    /// Starts `clip` from its beginning; 0 when it cannot be played (logged once per clip).
    virtual VoiceId Play(const AudioClip& clip, float gain, bool loop) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    /// True while the voice sounds (not paused, not stopped, not run to its end).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// `playing[i]` = IsPlaying(voices[i]) for every i (the spans are as long as each other). A source asks after
    /// all its one-shots at once, oldest first, at every new one: a backend that can answer them together
    /// overrides this.
    virtual void ArePlaying(std::span<const VoiceId> voices, std::span<bool> playing) const {
        for (size_t i = 0; i < voices.size(); ++i) playing[i] = IsPlaying(voices[i]);
    }
};

} // namespace engine

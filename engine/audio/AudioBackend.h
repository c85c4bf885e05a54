// AudioBackend: what the audio sources need of an output device: voices that play clips at a gain.
#pragma once

#include <cstdint>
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
};

} // namespace engine

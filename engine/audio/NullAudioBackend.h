// NullAudioBackend: plays nothing, records every call; one-shots end after their clip's length of real time.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The backend of tests and of machines without an audio device.
class NullAudioBackend final : public AudioBackend {
public:
    enum class CallKind : int { PLAY = 0, SET_GAIN = 1, STOP = 2, PAUSE = 3, RESUME = 4 };
    /// One recorded call.
    struct Call {
        CallKind kind;
        VoiceId voice;
        std::string clip; ///< the clip's name (of the voice, for calls other than PLAY)
        float gain;       ///< PLAY and SET_GAIN: the gain asked for; otherwise the voice's gain
        bool loop;
    };
    /// What a voice is doing now.
    struct Voice {
        std::string clip;
        float gain = 0;
        bool loop = false;
        bool paused = false;
        bool stopped = false;
        double startedAt = 0; ///< real seconds of the running Application
        double length = 0;
    };

    std::string_view Name() const override { return "null"; }
    VoiceId Play(const AudioClip& clip, float gain, bool loop) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    const std::vector<Call>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    /// The voice's state, or null for an unknown id.
    const Voice* Find(VoiceId voice) const;
    /// Voices sounding now whose clip is `clip`.
    int CountPlaying(std::string_view clip) const;
    /// Number of PLAY calls of `clip`.
    int PlayCount(std::string_view clip) const;

private:
    static double Now();
    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<Call> _calls;
};

} // namespace engine

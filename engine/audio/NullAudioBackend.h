// NullAudioBackend: plays nothing, records the latest calls; one-shots end after their clip's length of real time.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The backend of tests and of machines without an audio device. A headless client runs on it for hours, so
/// nothing it keeps grows with the run: voices that can no longer sound are forgotten as new ones start, and only
/// the latest calls are recorded.
class NullAudioBackend final : public AudioBackend {
public:
    /// The record keeps at least this many of the latest calls (and never twice as many).
    static constexpr size_t MaxRecordedCalls = 4096;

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
    /// One reading of the clock for the lot, each voice looked for from where the one before it stood.
    void ArePlaying(std::span<const VoiceId> voices, std::span<bool> playing) const override;

    /// The latest calls, oldest first.
    const std::vector<Call>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    /// The voice's state, or null for an unknown id or a voice forgotten after it could no longer sound (stopped, or
    /// a one-shot run to its end). Valid until the next Play.
    const Voice* Find(VoiceId voice) const;
    /// Voices kept now, sounding or not.
    size_t VoiceCount() const { return _voices.size(); }
    /// Makes room for `voices` kept at once, so a run that measures its own allocations does not count this
    /// record's growth.
    void ReserveVoices(size_t voices) { _voices.reserve(voices); }
    /// Voices sounding now whose clip is `clip`.
    int CountPlaying(std::string_view clip) const;
    /// Number of PLAY calls of `clip`.
    int PlayCount(std::string_view clip) const;

private:
    static double Now();
    /// IsPlaying of a kept voice at real time `now`.
    static bool Sounds(const Voice& voice, double now);
    Voice* FindVoice(VoiceId voice);
    void Record(Call call);
    /// Forgets the voices that can no longer sound, once their number has doubled since the last time.
    void ForgetEndedVoices();

    /// By id, which only grows, so a lookup is a binary search and the storage is reused.
    std::vector<std::pair<VoiceId, Voice>> _voices;
    /// Where the last voice looked up stood (only a guess: the list changes under it).
    mutable size_t _lastFound = 0;
    size_t _forgetAt = 64;
    std::vector<Call> _calls;
};

} // namespace engine

// SdlAudioBackend: voices on SDL2_mixer channels; clips decoded to mixer chunks on first play.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Opened with Open(); when that fails the caller uses the null backend instead.
class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default output device; null with `error` set when there is none or it cannot be opened.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "sdl-mixer"; }
    VoiceId Play(const AudioClip& clip, float gain, bool loop) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    SdlAudioBackend() = default;
    /// The channel the voice still owns, or -1.
    int ChannelOf(VoiceId voice) const;
    std::unordered_map<VoiceId, int> _channels;
    std::vector<VoiceId> _owners; ///< per channel: the voice last started on it
    VoiceId _next = 1;
};

} // namespace engine

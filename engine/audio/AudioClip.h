// AudioClip: a decoded WAV file: its format, length and the file bytes the backends play from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Fwd.h"

namespace engine {

/// Immutable once made; shared by caches and sources. Only PCM WAV (8, 16, 24 or 32 bit) and IEEE float WAV.
class AudioClip {
public:
    /// Parses `bytes` as a WAV file; null with `error` set when it is not one (never throws, never reads past the end).
    static AudioClipPtr FromWav(std::string name, std::string bytes, std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int BitsPerSample() const { return bitsPerSample_; }
    /// Sample frames (one sample per channel each).
    int64_t Frames() const { return frames_; }
    /// Seconds.
    float Length() const { return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frames_) / sampleRate_) : 0.0f; }
    /// The whole file as loaded, for backends that decode it themselves.
    std::string_view FileBytes() const { return bytes_; }

    /// Backend-owned decoded form (e.g. a mixer chunk), made on first play and freed with the clip.
    std::shared_ptr<void>& NativeHandle() const { return native_; }

private:
    AudioClip() = default;
    std::string name_;
    std::string bytes_;
    int channels_ = 0;
    int sampleRate_ = 0;
    int bitsPerSample_ = 0;
    int64_t frames_ = 0;
    mutable std::shared_ptr<void> native_;
};

} // namespace engine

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

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    int BitsPerSample() const { return _bitsPerSample; }
    /// Sample frames (one sample per channel each).
    int64_t Frames() const { return _frames; }
    /// Seconds.
    float Length() const { return _sampleRate > 0 ? static_cast<float>(static_cast<double>(_frames) / _sampleRate) : 0.0f; }
    /// The whole file as loaded, for backends that decode it themselves.
    std::string_view FileBytes() const { return _bytes; }

    /// Backend-owned decoded form (e.g. a mixer chunk), made on first play and freed with the clip.
    std::shared_ptr<void>& NativeHandle() const { return _native; }

private:
    AudioClip() = default;
    std::string _name;
    std::string _bytes;
    int _channels = 0;
    int _sampleRate = 0;
    int _bitsPerSample = 0;
    int64_t _frames = 0;
    mutable std::shared_ptr<void> _native;
};

} // namespace engine

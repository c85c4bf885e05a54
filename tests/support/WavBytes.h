// Test helper: the bytes of a small PCM WAV file (a square tone), with knobs to break its header.
#pragma once

#include <cstdint>
#include <string>

namespace audio_test {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// `frames` mono 16-bit frames at `rate`; `format` 1 = PCM.
inline std::string WavBytes(uint32_t frames, uint32_t rate = 8000, uint16_t format = 1, uint16_t bits = 16,
                            uint16_t channels = 1) {
    const uint32_t data = frames * channels * (bits / 8);
    std::string out = "RIFF";
    PutLe(out, 36 + data, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, format, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * (bits / 8), 4);
    PutLe(out, channels * (bits / 8), 2);
    PutLe(out, bits, 2);
    out += "data";
    PutLe(out, data, 4);
    for (uint32_t i = 0; i < data; ++i) out.push_back(static_cast<char>((i / 16) % 2 ? 0x40 : 0xC0));
    return out;
}

} // namespace audio_test

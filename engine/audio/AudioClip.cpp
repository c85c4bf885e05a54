// WAV parsing: RIFF chunks walked with bounds checks; only the format and data chunks are read.
#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// Checks a WAV file's structure and keeps the whole file together with the format facts needed to
// play and time it. FromWav walks the chunks from offset 12, remembers the format, stops at the
// sample data, then validates the format and computes the length in frames. The byte readers do no
// bounds checks themselves, so the walk proves that enough bytes remain before calling them. Each
// failure leaves through Fail with a null clip.
uint32_t Le32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
// Fills in the message only if the caller supplied a place for it.
bool Fail(std::string* error, std::string_view name, std::string_view why) {
    if (error) *error = std::string(name) + ": " + std::string(why);
    return false;
}
} // namespace

AudioClipPtr AudioClip::FromWav(std::string name, std::string bytes, std::string* error) {
    // A view into bytes, so bytes may be moved into the clip only after the last read through it.
    const std::string_view b = bytes;
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        Fail(error, name, "not a RIFF/WAVE file");
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    uint64_t dataSize = 0;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        // Held in 64 bits so the comparisons with what remains cannot wrap.
        const uint64_t size = Le32(b, at + 4);
        const size_t body = at + 8;
        const uint64_t available = b.size() - body;
        if (id == "fmt ") {
            if (size < 16 || size > available) {
                Fail(error, name, "format chunk truncated");
                return nullptr;
            }
            format = Le16(b, body);
            channels = Le16(b, body + 2);
            rate = Le32(b, body + 4);
            bits = Le16(b, body + 14);
            // The sub-format tag takes bytes 24 and 25 of the chunk, hence the minimum of 26.
            if (format == 0xFFFE && size >= 26) format = Le16(b, body + 24); // extensible: the sub-format's tag
            haveFormat = true;
        } else if (id == "data") {
            // A data chunk cut short (common in streamed writers) plays what is there.
            dataSize = size < available ? size : available;
            haveData = true;
            // The walk ends here, so a format chunk is found only if it comes before the data.
            break;
        }
        if (size > available) break;
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next header at 26.
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    if (!haveFormat) {
        Fail(error, name, "no format chunk");
        return nullptr;
    }
    if (!haveData) {
        Fail(error, name, "no data chunk");
        return nullptr;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == 3 && bits == 32;
    if (!pcm && !floats) {
        Fail(error, name, "unsupported sample format");
        return nullptr;
    }
    // Rejecting zero channels here also keeps the frame division below from dividing by zero.
    if (channels == 0 || channels > 8 || rate == 0 || rate > 384000) {
        Fail(error, name, "bad channel count or sample rate");
        return nullptr;
    }
    // The constructor is private, so make_shared could not call it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    clip->_channels = channels;
    clip->_sampleRate = static_cast<int>(rate);
    clip->_bitsPerSample = bits;
    // Stereo 16-bit takes 4 bytes per frame, so 10 data bytes count as 2 frames and the incomplete
    // one is dropped.
    clip->_frames = static_cast<int64_t>(dataSize / (static_cast<uint64_t>(channels) * (bits / 8)));
    clip->_bytes = std::move(bytes);
    return clip;
}

} // namespace engine

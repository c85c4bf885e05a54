// SDL2_mixer output: one mixer channel per voice, more channels allocated when all are busy.
#include "engine/audio/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Plays clips on SDL2_mixer channels and lets callers control them by voice id instead of channel
// number. Open probes for an output, then starts the audio subsystem and the mixer, undoing the
// former if a later step fails. Play decodes the clip through ChunkOf, takes a free channel and
// records the pairing both ways: _channels maps voice to channel, _owners maps channel to its
// latest voice. The other calls go through ChannelOf, which requires both to agree, so an old id
// cannot touch a channel that has since been reused.
constexpr int kInitialChannels = 32;
// Doubling from 32 reaches this limit exactly: 32, 64, 128, 256.
constexpr int kMaxChannels = 256;

int MixVolume(float gain) {
    // The negated test also sends NaN to silence, before it could reach the rounding.
    if (!(gain > 0)) return 0;
    // MIX_MAX_VOLUME is 128, so a gain of 0.5 gives 64, while gains above 1 are cut to full
    // volume.
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

Mix_Chunk* ChunkOf(const AudioClip& clip) {
    // This is a reference into the clip, so the chunk stored below is found again on the next
    // play. A failed decode leaves it empty, and the next play tries again.
    std::shared_ptr<void>& handle = clip.NativeHandle();
    if (!handle) {
        const std::string_view bytes = clip.FileBytes();
        // SDL reads these bytes in place without copying them, so they must stay valid until
        // decoding ends. The 1 passed to the loader makes it close the stream, also on failure.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Log::Warning("audio: cannot decode clip " + clip.Name() + ": " + Mix_GetError());
            return nullptr;
        }
        handle = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
    return static_cast<Mix_Chunk*>(handle.get());
}
// Whether anything could play sound: a sound server's socket, a sound card's playback device, or an ALSA
// configuration that may route elsewhere. Without any, opening the device only makes the sound library print a
// screen of errors before failing.
bool AnySoundOutput() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER") || std::getenv("AUDIODEV")) return true;
    // The overloads taking an error code let a missing path count as absent instead of throwing.
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(dir / socket, ec)) return true;
    }
    if (const char* home = std::getenv("HOME"); home && std::filesystem::exists(std::filesystem::path(home) / ".asoundrc", ec))
        return true;
    if (std::filesystem::exists("/etc/asound.conf", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) return true;
    return false;
}
} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    if (!AnySoundOutput()) {
        if (error) *error = "no sound card or sound server";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (SDL_GetNumAudioDevices(0) == 0 && SDL_GetCurrentAudioDriver() &&
        std::string_view(SDL_GetCurrentAudioDriver()) == "dummy") {
        if (error) *error = "only the dummy audio driver is available";
        // The subsystem was started above, so each failure from here on has to shut it down before
        // returning.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The object is created only once the device is open, because its destructor closes the
    // device.
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
    Mix_AllocateChannels(kInitialChannels);
    backend->_owners.assign(kInitialChannels, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Teardown reverses Open: channels are halted first, then the mixer closes, then the subsystem
    // it runs on.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, float gain, bool loop) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return 0;
    // Channel -1 asks for the first free one. The last argument counts repeats: -1 loops without
    // end, 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // All channels are busy, so their number is doubled and the play tried once more; voices
    // already sounding keep their channels.
    if (channel < 0 && _owners.size() < static_cast<size_t>(kMaxChannels)) {
        const int grown = static_cast<int>(_owners.size()) * 2;
        Mix_AllocateChannels(grown);
        _owners.resize(static_cast<size_t>(grown), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning("audio: no free channel for " + clip.Name());
        return 0;
    }
    // The volume can only be set after the start, when the channel is known. It must be set on
    // each play, since a channel keeps the volume of its previous voice.
    Mix_Volume(channel, MixVolume(gain));
    const VoiceId id = _next++;
    if (static_cast<size_t>(channel) >= _owners.size()) _owners.resize(static_cast<size_t>(channel) + 1, 0);
    // A voice that ran to its end leaves its entry behind; it is dropped here when the channel is
    // reused, which keeps the map no larger than the channel count.
    if (VoiceId old = _owners[static_cast<size_t>(channel)]) _channels.erase(old);
    _owners[static_cast<size_t>(channel)] = id;
    _channels[id] = channel;
    return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = _channels.find(voice);
    if (it == _channels.end()) return -1;
    return _owners[static_cast<size_t>(it->second)] == voice ? it->second : -1;
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(gain));
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        // Owner 0 marks the channel as belonging to no voice, so later calls with this id do
        // nothing.
        _owners[static_cast<size_t>(ch)] = 0;
        _channels.erase(voice);
    }
}

void SdlAudioBackend::Pause(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::Resume(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    // Mix_Playing also counts paused channels as playing, so the pause has to be tested
    // separately.
    return ch >= 0 && Mix_Playing(ch) != 0 && Mix_Paused(ch) == 0;
}

} // namespace engine

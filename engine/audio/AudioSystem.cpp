// The backend holder: SDL2_mixer when a device opens, else the null backend.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"

namespace engine {

namespace {
/// The audio of one run, kept by the Application: its backend, its live sources and the voice ids handed out.
struct AudioState {
    // Starting with a null backend means Backend() has an object to dereference before Initialize
    // has run.
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::vector<AudioSource*> sources;
    VoiceId nextVoice = 1;
};
AudioState& S() { return ApplicationStore<AudioState>(); }
std::unique_ptr<AudioBackend>& Current() { return S().backend; }
std::vector<AudioSource*>& Sources() { return S().sources; }
} // namespace

bool Audio::Initialize(bool useDevice) {
    if (useDevice) {
        std::string error;
        if (auto device = SdlAudioBackend::Open(&error)) {
            // The assignment destroys the previous backend, and voices started on it are not
            // carried over.
            Current() = std::move(device);
            Log::Info("audio: playing through SDL2_mixer");
            return true;
        }
        Log::Info("audio: no audio device (" + error + "), running silent");
    }
    UseNullBackend();
    return false;
}

void Audio::Shutdown() {
    // Sources stop while the old backend still exists, so their voices are halted there and their
    // stored ids are cleared before the replacement.
    for (AudioSource* s : Sources()) s->Stop();
    UseNullBackend();
}

AudioBackend& Audio::Backend() { return *Current(); }

NullAudioBackend* Audio::Null() { return dynamic_cast<NullAudioBackend*>(Current().get()); }

NullAudioBackend& Audio::UseNullBackend() {
    auto fresh = std::make_unique<NullAudioBackend>();
    // The reference is taken before the move; only ownership changes hands, so it stays valid
    // until the backend is next replaced.
    NullAudioBackend& ref = *fresh;
    Current() = std::move(fresh);
    return ref;
}

void Audio::RefreshGains() {
    for (AudioSource* s : Sources()) s->RefreshGain();
}

// Counting starts at 1 because sources read a voice id of 0 as no voice.
VoiceId Audio::NextVoiceId() { return S().nextVoice++; }

void Audio::Register(AudioSource* source) { Sources().push_back(source); }

void Audio::Unregister(AudioSource* source) {
    auto& all = Sources();
    // Removing a pointer that is not in the list changes nothing; the remaining sources keep their
    // order.
    all.erase(std::remove(all.begin(), all.end(), source), all.end());
}

} // namespace engine

// Audio: the current Application's output backend (SDL2_mixer or the recording null backend) and the live sources.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Fwd.h"

namespace engine {

/// Main thread only. Until Initialize runs, the null backend serves (tests never open a device).
class Audio {
public:
    /// Opens the device through SDL2_mixer when `useDevice`; without a device (or when it cannot open) it logs one
    /// info line and keeps the null backend, so the game runs silent with no error. True when a device opened.
    static bool Initialize(bool useDevice = true);
    /// Closes the device and returns to a fresh null backend; sources lose their voices.
    static void Shutdown();

    static AudioBackend& Backend();
    /// The null backend when it is the one in use, else null.
    static NullAudioBackend* Null();
    /// Replaces the backend by a fresh null one (tests call it per case).
    static NullAudioBackend& UseNullBackend();

    /// Re-applies every live source's gain (after a mixer parameter changed).
    static void RefreshGains();
    /// A voice id not handed out before in this run, so a source holding a voice of a replaced backend never
    /// controls a new voice.
    static VoiceId NextVoiceId();

private:
    friend class AudioSource;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
};

} // namespace engine

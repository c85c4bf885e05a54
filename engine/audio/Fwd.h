// Forward declarations of the audio module.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class AudioBackend;
class NullAudioBackend;
using AudioClipPtr = std::shared_ptr<const AudioClip>;
} // namespace engine

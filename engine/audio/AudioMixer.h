// AudioMixer: a tree of mixer groups, each with a volume in dB, and named exposed parameters that drive them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Fwd.h"

namespace engine {

/// One group of a mixer; a source routed to it is heard at the product of the gains up to the root.
class AudioMixerGroup {
public:
    const std::string& Name() const { return _name; }
    /// "Master/BGM": the names from the root down.
    const std::string& Path() const { return _path; }
    const AudioMixerGroup* Parent() const { return _parent; }
    /// The mixer this group belongs to.
    AudioMixer& Mixer() const { return *_mixer; }
    /// Attenuation in dB; -80 and below is silence.
    float VolumeDb() const { return _volumeDb; }
    /// Linear gain of this group and every group above it (0 when any is at -80 dB or below).
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    std::string _name;
    std::string _path;
    AudioMixerGroup* _parent = nullptr;
    AudioMixer* _mixer = nullptr;
    float _volumeDb = 0;
    /// DecibelToLinear(_volumeDb), worked out when the volume is set: every one-shot asks for the gain.
    float _linear = 1;
};

/// Owned through shared_ptr so groups handed to sources keep their mixer alive.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kMinDb = -80.0f;

    /// The rule the game uses for a 0..1 volume: -80 + 80 x clamp(volume, 0, 1) dB (0 -> -80, 1 -> 0).
    static float VolumeToDecibel(float volume);
    /// 10^(dB/20), 0 at -80 dB or below.
    static float DecibelToLinear(float db);

    /// A mixer with one root group named `rootName`.
    static std::shared_ptr<AudioMixer> Create(std::string name, std::string_view rootName = "Master");
    /// A mixer from its JSON description: {"name", "groups": [{"name", "parent"}], "exposed": {"param": "group"}}.
    /// Null with `error` set when it is malformed (unknown parent, duplicate group, no root).
    static std::shared_ptr<AudioMixer> FromJson(std::string_view json, std::string* error = nullptr);

    const std::string& Name() const { return _name; }
    /// Adds a group under `parent` (by name); null when the parent is unknown or the name is taken.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string_view name, std::string_view parent);
    /// Groups whose path starts with `subPath` ("Master" gives them all), in creation order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    /// The group called `name`, or null.
    std::shared_ptr<AudioMixerGroup> Group(std::string_view name);

    /// Makes `parameter` drive the volume of `group`; false when the group is unknown.
    bool ExposeVolume(std::string_view parameter, std::string_view group);
    /// Sets an exposed parameter (dB); false when no such parameter exists. Heard at once by every source.
    bool SetFloat(std::string_view parameter, float value);
    /// Reads an exposed parameter; false when it does not exist.
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    AudioMixer() = default;
    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, AudioMixerGroup*, std::less<>> _exposed;
};

} // namespace engine

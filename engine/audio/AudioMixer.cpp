// Mixer groups, the dB rule and exposed parameters; a change is pushed to every live source.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"

namespace engine {

// Multiplying linear gains equals adding decibels: a group at -20 dB under a parent at -20 dB
// gives 0.1 x 0.1 = 0.01, which is -40 dB. One silent group zeroes everything below it. The walk
// ends at the root, whose _parent stays null.
float AudioMixerGroup::EffectiveGain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->_parent) gain *= g->_linear;
    return gain;
}

float AudioMixer::VolumeToDecibel(float volume) {
    // NaN is caught first because it compares false with both bounds, so clamp would pass it on.
    // The scale is linear in dB, not in amplitude: 0.5 gives -40 dB, a gain of 0.01.
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return kMinDb + 80.0f * v;
}

float AudioMixer::DecibelToLinear(float db) {
    if (!(db > kMinDb)) return 0.0f; // NaN counts as silence
    return std::pow(10.0f, db / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, std::string_view rootName) {
    // The constructor is private, so make_shared cannot reach it. The mixer must be held by a
    // shared_ptr before AddGroup, Group or FindMatchingGroups call shared_from_this.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->_name = std::move(name);
    auto root = std::make_unique<AudioMixerGroup>();
    root->_name = std::string(rootName);
    root->_path = root->_name;
    root->_mixer = mixer.get();
    mixer->_groups.push_back(std::move(root));
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AudioMixer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // With exceptions off, bad text yields a discarded value, which the object check below turns
    // away.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return fail("mixer: not a JSON object");
    const auto groups = doc.find("groups");
    if (groups == doc.end() || !groups->is_array() || groups->empty()) return fail("mixer: no groups");
    std::shared_ptr<AudioMixer> mixer;
    // Order matters: the root comes first and each parent before its children, since AddGroup only
    // finds groups already added. A failure drops the half-built mixer.
    for (const auto& g : *groups) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) return fail("mixer: group without a name");
        const std::string name = g["name"].get<std::string>();
        const std::string parent = g.contains("parent") && g["parent"].is_string() ? g["parent"].get<std::string>() : "";
        if (!mixer) {
            if (!parent.empty()) return fail("mixer: the first group must be the root");
            mixer = Create(doc.value("name", std::string("mixer")), name);
            continue;
        }
        if (parent.empty()) return fail("mixer: second root group " + name);
        if (!mixer->AddGroup(name, parent)) return fail("mixer: bad group " + name + " under " + parent);
    }
    // This section is optional, and is read after all groups so that a parameter can name any of
    // them.
    if (const auto exposed = doc.find("exposed"); exposed != doc.end() && exposed->is_object()) {
        for (const auto& [param, group] : exposed->items()) {
            if (!group.is_string() || !mixer->ExposeVolume(param, group.get<std::string>()))
                return fail("mixer: exposed parameter " + param + " names no group");
        }
    }
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string_view name, std::string_view parent) {
    AudioMixerGroup* above = nullptr;
    // The scan runs to the end even once the parent is found, so a later duplicate is still
    // caught. Names are unique across the whole tree because lookups go by name alone.
    for (auto& g : _groups) {
        if (g->_name == name) return nullptr;
        if (g->_name == parent) above = g.get();
    }
    if (!above || name.empty()) return nullptr;
    auto group = std::make_unique<AudioMixerGroup>();
    group->_name = std::string(name);
    group->_path = above->_path + "/" + group->_name;
    group->_parent = above;
    group->_mixer = this;
    AudioMixerGroup* raw = group.get();
    _groups.push_back(std::move(group));
    // The returned pointer shares the mixer's reference count but points at the group, which the
    // mixer's own unique_ptr keeps at a fixed address as _groups grows.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), raw);
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : _groups) {
        const std::string_view path = g->_path;
        // Matches only whole path segments: "Master/BG" does not find "Master/BGM", and neither
        // does "Master/" with its trailing slash.
        const bool match = path.substr(0, subPath.size()) == subPath &&
                           (path.size() == subPath.size() || path[subPath.size()] == '/');
        if (match) out.emplace_back(shared_from_this(), g.get());
    }
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(std::string_view name) {
    for (auto& g : _groups)
        if (g->_name == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
    return nullptr;
}

bool AudioMixer::ExposeVolume(std::string_view parameter, std::string_view group) {
    for (auto& g : _groups) {
        if (g->_name == group) {
            // Exposing a parameter again moves it to the new group; several parameters may drive
            // one group.
            _exposed[std::string(parameter)] = g.get();
            return true;
        }
    }
    return false;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = _exposed.find(parameter);
    if (it == _exposed.end()) return false;
    // The clamped value is what GetFloat reports: setting 30 reads back as 20.
    it->second->_volumeDb = std::isnan(value) ? kMinDb : std::clamp(value, kMinDb, 20.0f);
    // Must be updated before RefreshGains, as sources take their gain from EffectiveGain, which
    // reads _linear.
    it->second->_linear = DecibelToLinear(it->second->_volumeDb);
    Audio::RefreshGains();
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = _exposed.find(parameter);
    if (it == _exposed.end()) return false;
    value = it->second->_volumeDb;
    return true;
}

} // namespace engine

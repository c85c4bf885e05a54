// Mixer groups, the dB rule and exposed parameters; a change is pushed to every live source.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= AudioMixer::DecibelToLinear(g->volumeDb_);
    return gain;
}

float AudioMixer::VolumeToDecibel(float volume) {
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return kMinDb + 80.0f * v;
}

float AudioMixer::DecibelToLinear(float db) {
    if (!(db > kMinDb)) return 0.0f; // NaN counts as silence
    return std::pow(10.0f, db / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, std::string_view rootName) {
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->name_ = std::move(name);
    auto root = std::make_unique<AudioMixerGroup>();
    root->name_ = std::string(rootName);
    root->path_ = root->name_;
    root->mixer_ = mixer.get();
    mixer->groups_.push_back(std::move(root));
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AudioMixer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return fail("mixer: not a JSON object");
    const auto groups = doc.find("groups");
    if (groups == doc.end() || !groups->is_array() || groups->empty()) return fail("mixer: no groups");
    std::shared_ptr<AudioMixer> mixer;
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
    for (auto& g : groups_) {
        if (g->name_ == name) return nullptr;
        if (g->name_ == parent) above = g.get();
    }
    if (!above || name.empty()) return nullptr;
    auto group = std::make_unique<AudioMixerGroup>();
    group->name_ = std::string(name);
    group->path_ = above->path_ + "/" + group->name_;
    group->parent_ = above;
    group->mixer_ = this;
    AudioMixerGroup* raw = group.get();
    groups_.push_back(std::move(group));
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), raw);
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_) {
        const std::string_view path = g->path_;
        const bool match = path.substr(0, subPath.size()) == subPath &&
                           (path.size() == subPath.size() || path[subPath.size()] == '/');
        if (match) out.emplace_back(shared_from_this(), g.get());
    }
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(std::string_view name) {
    for (auto& g : groups_)
        if (g->name_ == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
    return nullptr;
}

bool AudioMixer::ExposeVolume(std::string_view parameter, std::string_view group) {
    for (auto& g : groups_) {
        if (g->name_ == group) {
            exposed_[std::string(parameter)] = g.get();
            return true;
        }
    }
    return false;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second->volumeDb_ = std::isnan(value) ? kMinDb : std::clamp(value, kMinDb, 20.0f);
    Audio::RefreshGains();
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    value = it->second->volumeDb_;
    return true;
}

} // namespace engine

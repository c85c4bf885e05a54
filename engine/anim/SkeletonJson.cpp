// Skeleton files: the checked JSON reader and the writer of the same format.
#include "engine/anim/SkeletonJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Skin.h"
#include "engine/assets/Asset.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// Reads one file; the first fault stops the read and is kept with the place it was met.
class Reader {
public:
    explicit Reader(std::string_view origin) : _origin(origin) {}

    // Reads the sections in the order their names depend on each other. A Reader serves one text,
    // since the error is not cleared between reads.
    Result<SkeletonDataPtr> Read(std::string_view text);

private:
    // Returns false so that a check can end in `return Fail(...)`. The first message wins and
    // later ones are dropped. A typical one is: skeleton hero.skel: bones[2] "arm": "x" is not a
    // number.
    bool Fail(const std::string& where, const std::string& what) {
        if (_error.empty()) _error = "skeleton " + _origin + ": " + where + ": " + what;
        return false;
    }

    // Null has two meanings: the list is absent, which is fine, or it is faulty and Fail was
    // called. Callers tell them apart by whether `_error` is empty.
    const Json* List(const Json& object, const char* key, size_t limit, const std::string& where);
    // Text, Number, Integer and ColorOf leave `out` alone when the key is absent, so the caller
    // puts the default there beforehand. They return false only together with a fault.
    bool Text(const Json& object, const char* key, std::string& out, const std::string& where, bool required);
    bool Number(const Json& object, const char* key, float& out, const std::string& where, bool required = false);
    bool Integer(const Json& object, const char* key, int& out, const std::string& where);
    bool ColorOf(const Json& object, const char* key, Color& out, const std::string& where);
    bool Curve(const Json& key, CurveType& out, const std::string& where);
    // `previous` is the time of the key before, or 0 for the first key of a timeline.
    bool Time(const Json& key, float& time, float previous, const std::string& where);

    bool ReadBones(const Json& doc, SkeletonData& data);
    bool ReadSlots(const Json& doc, SkeletonData& data);
    bool ReadSkins(const Json& doc, SkeletonData& data);
    bool ReadEvents(const Json& doc, SkeletonData& data);
    bool ReadAnimations(const Json& doc, SkeletonData& data);
    bool ReadRotateKeys(const Json& timeline, std::vector<Animation::RotateKey>& out, const std::string& where);
    bool ReadVectorKeys(const Json& timeline, const char* key, float defaultValue,
                        std::vector<Animation::VectorKey>& out, const std::string& where);

    std::string _origin;
    // Empty as long as no fault was met; it doubles as the flag that tells an absent list from a
    // bad one.
    std::string _error;
};

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::string Item(const char* list, size_t index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

const Json* Reader::List(const Json& object, const char* key, size_t limit, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    if (!it->is_array()) {
        Fail(where, "\"" + std::string(key) + "\" is not a list");
        return nullptr;
    }
    // The limit is tested before the entries are looked at, so an oversized list costs no walk
    // through it.
    if (it->size() > limit) {
        Fail(where, "\"" + std::string(key) + "\" has more than " + std::to_string(limit) + " entries");
        return nullptr;
    }
    // Checked here once, so that the section readers can look up keys in each entry without
    // testing its type again.
    for (size_t i = 0; i < it->size(); ++i)
        if (!(*it)[i].is_object()) {
            Fail(where, Item(key, i) + " is not an object");
            return nullptr;
        }
    return &*it;
}

bool Reader::Text(const Json& object, const char* key, std::string& out, const std::string& where, bool required) {
    auto it = object.find(key);
    // An explicit null counts as absent here, while Number, Integer and ColorOf refuse it. Absent
    // is a success for an optional key; for a required one the result is Fail's false.
    if (it == object.end() || it->is_null()) return !required || Fail(where, "\"" + std::string(key) + "\" is missing");
    if (!it->is_string()) return Fail(where, "\"" + std::string(key) + "\" is not text");
    out = it->get<std::string>();
    if (required && out.empty()) return Fail(where, "\"" + std::string(key) + "\" is empty");
    return true;
}

bool Reader::Number(const Json& object, const char* key, float& out, const std::string& where, bool required) {
    auto it = object.find(key);
    if (it == object.end()) return !required || Fail(where, "\"" + std::string(key) + "\" is missing");
    if (!it->is_number()) return Fail(where, "\"" + std::string(key) + "\" is not a number");
    const double value = it->get<double>();
    const float narrowed = static_cast<float>(value);
    // Both widths are tested: 1e39 is finite as a double but beyond the largest float, about
    // 3.4e38. `out` is written after the test, so a refused value does not reach it.
    if (!std::isfinite(value) || !std::isfinite(narrowed))
        return Fail(where, "\"" + std::string(key) + "\" is not a finite number");
    out = narrowed;
    return true;
}

bool Reader::Integer(const Json& object, const char* key, int& out, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // Goes by how the number is written: 3 passes, while 3.0 is parsed as a floating-point number
    // and refused.
    if (!it->is_number_integer()) return Fail(where, "\"" + std::string(key) + "\" is not a whole number");
    // The parser keeps non-negative integers as unsigned, and each kind is read as its own type.
    // Read as signed, 18446744073709551615 would turn into -1 and pass the range test below.
    const auto value = it->is_number_unsigned() ? static_cast<long double>(it->get<uint64_t>())
                                                : static_cast<long double>(it->get<int64_t>());
    if (value < INT32_MIN || value > INT32_MAX) return Fail(where, "\"" + std::string(key) + "\" is out of range");
    out = static_cast<int>(value);
    return true;
}

bool Reader::ColorOf(const Json& object, const char* key, Color& out, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // A value that is not text becomes an empty string, which the length test then refuses with
    // the same message.
    const std::string text = it->is_string() ? it->get<std::string>() : std::string();
    if (text.size() != 6 && text.size() != 8)
        return Fail(where, "\"" + std::string(key) + "\" is not a colour (rrggbb or rrggbbaa)");
    // Starts at 1 so that a six-digit colour, which fills three channels, is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (size_t c = 0; c < text.size() / 2; ++c) {
        unsigned value = 0;
        const char* begin = text.data() + c * 2;
        const auto [end, ec] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars stops at the first character that is no hex digit and still reports success
        // for "1g", so the end position must be checked as well.
        if (ec != std::errc() || end != begin + 2)
            return Fail(where, "\"" + std::string(key) + "\" is not a colour (rrggbb or rrggbbaa)");
        // Two digits cover 0 to 255: "80" is 128 and becomes about 0.502.
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool Reader::Curve(const Json& key, CurveType& out, const std::string& where) {
    // The value an absent key leaves in place. An empty text is not absent and is refused below.
    std::string curve = "linear";
    if (!Text(key, "curve", curve, where, false)) return false;
    if (curve == "linear") out = CurveType::LINEAR;
    else if (curve == "stepped") out = CurveType::STEPPED;
    else return Fail(where, "\"curve\" is neither \"linear\" nor \"stepped\"");
    return true;
}

bool Reader::Time(const Json& key, float& time, float previous, const std::string& where) {
    if (!Number(key, "time", time, where, true)) return false;
    if (time < 0) return Fail(where, "\"time\" is negative");
    // Equal times pass, so two keys may share a moment: after a key at 0.5, another at 0.5 is
    // accepted and one at 0.4 is refused.
    if (time < previous) return Fail(where, "keys are not in ascending time");
    return true;
}

bool Reader::ReadBones(const Json& doc, SkeletonData& data) {
    const Json* bones = List(doc, "bones", SkeletonJsonLimits::Bones, "skeleton");
    if (!_error.empty()) return false;
    // Bones are the one section a file must have; the other section readers accept an absent list.
    if (!bones || bones->empty()) return Fail("skeleton", "there are no bones");
    for (size_t i = 0; i < bones->size(); ++i) {
        const Json& b = (*bones)[i];
        std::string where = Item("bones", i);
        BoneData bone;
        if (!Text(b, "name", bone.name, where, true)) return false;
        where += " " + Quoted(bone.name);
        // `data` holds the entries read so far, so the later of two equal names is the one
        // reported. The other sections check their names the same way.
        if (data.FindBone(bone.name)) return Fail(where, "the name is used twice");
        std::string parent;
        if (!Text(b, "parent", parent, where, false)) return false;
        // Together with the test below this gives exactly one root, at index 0.
        if (i == 0 && !parent.empty()) return Fail(where, "the first bone is the root and has no parent");
        if (i > 0) {
            if (parent.empty()) return Fail(where, "only the first bone may lack a parent");
            // Searched among the bones already added, so a bone that names itself or a later one
            // as its parent fails here. That rules out cycles and keeps parents before children.
            bone.parent = data.FindBoneIndex(parent);
            if (bone.parent < 0) return Fail(where, "the parent " + Quoted(parent) + " is not an earlier bone");
        }
        // An absent key keeps the default of BoneData: 0 for length, position and rotation, 1 for
        // the scales. The chain stops at the first bad value.
        if (!Number(b, "length", bone.length, where) || !Number(b, "x", bone.x, where) ||
            !Number(b, "y", bone.y, where) || !Number(b, "rotation", bone.rotation, where) ||
            !Number(b, "scaleX", bone.scaleX, where) || !Number(b, "scaleY", bone.scaleY, where))
            return false;
        data.AddBone(std::move(bone));
    }
    return true;
}

bool Reader::ReadSlots(const Json& doc, SkeletonData& data) {
    const Json* slots = List(doc, "slots", SkeletonJsonLimits::Slots, "skeleton");
    // An absent list is a success and a faulty one a failure, already recorded by List.
    if (!slots) return _error.empty();
    for (size_t i = 0; i < slots->size(); ++i) {
        const Json& s = (*slots)[i];
        std::string where = Item("slots", i);
        SlotData slot;
        std::string bone;
        if (!Text(s, "name", slot.name, where, true)) return false;
        where += " " + Quoted(slot.name);
        if (data.FindSlot(slot.name)) return Fail(where, "the name is used twice");
        if (!Text(s, "bone", bone, where, true)) return false;
        slot.boneIndex = data.FindBoneIndex(bone);
        if (slot.boneIndex < 0) return Fail(where, "the bone " + Quoted(bone) + " does not exist");
        // The attachment name is not looked up, as the skins are read later. If no skin has it,
        // the slot shows nothing in the setup pose.
        if (!ColorOf(s, "color", slot.color, where) || !Text(s, "attachment", slot.attachmentName, where, false))
            return false;
        data.AddSlot(std::move(slot));
    }
    return true;
}

bool Reader::ReadSkins(const Json& doc, SkeletonData& data) {
    const Json* skins = List(doc, "skins", SkeletonJsonLimits::Skins, "skeleton");
    if (!skins) return _error.empty();
    for (size_t i = 0; i < skins->size(); ++i) {
        const Json& k = (*skins)[i];
        std::string where = Item("skins", i);
        std::string name;
        if (!Text(k, "name", name, where, true)) return false;
        where += " " + Quoted(name);
        if (data.FindSkin(name)) return Fail(where, "the name is used twice");
        auto skin = std::make_shared<Skin>(name);
        const Json* attachments = List(k, "attachments", SkeletonJsonLimits::AttachmentsPerSkin, where);
        if (!_error.empty()) return false;
        // The pair is what must be unique within a skin: two slots may both have an attachment
        // "hand", and another skin may repeat the pair.
        std::set<std::pair<int, std::string>> seen;
        // The null test skips the loop for a skin without an attachment list, which is still
        // added.
        for (size_t j = 0; attachments && j < attachments->size(); ++j) {
            const Json& a = (*attachments)[j];
            std::string at = where + " " + Item("attachments", j);
            std::string slotName;
            std::string attachmentName;
            std::string type = "region";
            if (!Text(a, "slot", slotName, at, true) || !Text(a, "name", attachmentName, at, true) ||
                !Text(a, "type", type, at, false))
                return false;
            // From here on a message also names the slot and the attachment, which had to be read
            // first.
            at += " " + Quoted(slotName) + "/" + Quoted(attachmentName);
            // Attachments are stored by slot index, so the slots must have been read before the
            // skins.
            const int slot = data.FindSlotIndex(slotName);
            if (slot < 0) return Fail(at, "the slot does not exist");
            if (type != "region") return Fail(at, "the type " + Quoted(type) + " is not \"region\"");
            if (!seen.emplace(slot, attachmentName).second) return Fail(at, "the attachment is named twice");
            auto region = std::make_shared<RegionAttachment>(attachmentName);
            // Width and height must be in the file; the other fields keep the defaults of
            // RegionAttachment when absent.
            if (!Text(a, "path", region->path, at, false) || !Number(a, "x", region->x, at) ||
                !Number(a, "y", region->y, at) || !Number(a, "rotation", region->rotation, at) ||
                !Number(a, "scaleX", region->scaleX, at) || !Number(a, "scaleY", region->scaleY, at) ||
                !Number(a, "width", region->width, at, true) || !Number(a, "height", region->height, at, true) ||
                !ColorOf(a, "color", region->color, at))
                return false;
            // Called once the fields above hold their final values.
            region->UpdateOffset();
            skin->SetAttachment(slot, attachmentName, std::move(region));
        }
        data.AddSkin(std::move(skin));
    }
    return true;
}

bool Reader::ReadEvents(const Json& doc, SkeletonData& data) {
    const Json* events = List(doc, "events", SkeletonJsonLimits::Events, "skeleton");
    if (!events) return _error.empty();
    for (size_t i = 0; i < events->size(); ++i) {
        const Json& e = (*events)[i];
        std::string where = Item("events", i);
        EventData event;
        if (!Text(e, "name", event.name, where, true)) return false;
        where += " " + Quoted(event.name);
        if (data.FindEvent(event.name)) return Fail(where, "the name is used twice");
        // These become the defaults for animation keys that fire the event without values of their
        // own.
        if (!Integer(e, "int", event.intValue, where) || !Number(e, "float", event.floatValue, where) ||
            !Text(e, "string", event.stringValue, where, false))
            return false;
        data.AddEvent(std::move(event));
    }
    return true;
}

bool Reader::ReadRotateKeys(const Json& timeline, std::vector<Animation::RotateKey>& out, const std::string& where) {
    const Json* keys = List(timeline, "rotate", SkeletonJsonLimits::KeysPerTimeline, where);
    if (!keys) return _error.empty();
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string at = where + " " + Item("rotate", i);
        Animation::RotateKey key;
        // The time is held against the last key accepted, which keeps `out` in ascending order. A
        // key without an angle or a curve keeps the default angle or is linear.
        if (!Time(k, key.time, out.empty() ? 0 : out.back().time, at) || !Number(k, "angle", key.angle, at) ||
            !Curve(k, key.curve, at))
            return false;
        out.push_back(key);
    }
    return true;
}

// Serves both translate and scale, which differ in the list's name and in the value of an absent
// axis. With a default of 1, a scale key that gives just x = 2 reads as (2, 1); with 0, a
// translate key with x = 2 reads as (2, 0).
bool Reader::ReadVectorKeys(const Json& timeline, const char* name, float defaultValue,
                            std::vector<Animation::VectorKey>& out, const std::string& where) {
    const Json* keys = List(timeline, name, SkeletonJsonLimits::KeysPerTimeline, where);
    if (!keys) return _error.empty();
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string at = where + " " + Item(name, i);
        Animation::VectorKey key{0, defaultValue, defaultValue, CurveType::LINEAR};
        if (!Time(k, key.time, out.empty() ? 0 : out.back().time, at) || !Number(k, "x", key.x, at) ||
            !Number(k, "y", key.y, at) || !Curve(k, key.curve, at))
            return false;
        out.push_back(key);
    }
    return true;
}

bool Reader::ReadAnimations(const Json& doc, SkeletonData& data) {
    const Json* animations = List(doc, "animations", SkeletonJsonLimits::Animations, "skeleton");
    if (!animations) return _error.empty();
    for (size_t i = 0; i < animations->size(); ++i) {
        const Json& a = (*animations)[i];
        std::string where = Item("animations", i);
        std::string name;
        float duration = 0;
        if (!Text(a, "name", name, where, true)) return false;
        where += " " + Quoted(name);
        if (data.FindAnimation(name)) return Fail(where, "the name is used twice");
        // An absent duration is handed to the animation as 0.
        if (!Number(a, "duration", duration, where)) return false;
        if (duration < 0) return Fail(where, "\"duration\" is negative");

        std::vector<Animation::BoneTimeline> boneTimelines;
        // Bones and slots are stored in the timelines by index, so a name unknown to this skeleton
        // is a fault and not skipped.
        const Json* bones = List(a, "bones", SkeletonJsonLimits::Bones, where);
        if (!_error.empty()) return false;
        for (size_t j = 0; bones && j < bones->size(); ++j) {
            const Json& t = (*bones)[j];
            std::string at = where + " " + Item("bones", j);
            std::string bone;
            if (!Text(t, "bone", bone, at, true)) return false;
            Animation::BoneTimeline timeline;
            timeline.boneIndex = data.FindBoneIndex(bone);
            if (timeline.boneIndex < 0) return Fail(at, "the bone " + Quoted(bone) + " does not exist");
            at += " " + Quoted(bone);
            // The neutral values are 0 for a shift and 1 for a scale; WriteSkeletonJson leaves out
            // an axis by the same two numbers, so they must change together.
            if (!ReadRotateKeys(t, timeline.rotate, at) || !ReadVectorKeys(t, "translate", 0, timeline.translate, at) ||
                !ReadVectorKeys(t, "scale", 1, timeline.scale, at))
                return false;
            boneTimelines.push_back(std::move(timeline));
        }

        std::vector<Animation::SlotTimeline> slotTimelines;
        const Json* slots = List(a, "slots", SkeletonJsonLimits::Slots, where);
        if (!_error.empty()) return false;
        for (size_t j = 0; slots && j < slots->size(); ++j) {
            const Json& t = (*slots)[j];
            std::string at = where + " " + Item("slots", j);
            std::string slot;
            if (!Text(t, "slot", slot, at, true)) return false;
            Animation::SlotTimeline timeline;
            timeline.slotIndex = data.FindSlotIndex(slot);
            if (timeline.slotIndex < 0) return Fail(at, "the slot " + Quoted(slot) + " does not exist");
            at += " " + Quoted(slot);
            const Json* keys = List(t, "attachment", SkeletonJsonLimits::KeysPerTimeline, at);
            if (!_error.empty()) return false;
            for (size_t k = 0; keys && k < keys->size(); ++k) {
                const Json& key = (*keys)[k];
                const std::string keyAt = at + " " + Item("attachment", k);
                Animation::AttachmentKey attachment;
                // Attachment keys are checked for ascending time like the others, with 0 standing
                // in before the first.
                const float previous = timeline.attachment.empty() ? 0 : timeline.attachment.back().time;
                // The name is optional here, unlike in a skin; absent, it stays empty.
                if (!Time(key, attachment.time, previous, keyAt) || !Text(key, "name", attachment.name, keyAt, false))
                    return false;
                timeline.attachment.push_back(std::move(attachment));
            }
            slotTimelines.push_back(std::move(timeline));
        }

        std::vector<Event> events;
        const Json* keys = List(a, "events", SkeletonJsonLimits::EventKeysPerAnimation, where);
        if (!_error.empty()) return false;
        for (size_t j = 0; keys && j < keys->size(); ++j) {
            const Json& k = (*keys)[j];
            const std::string at = where + " " + Item("events", j);
            Event event;
            if (!Time(k, event.time, events.empty() ? 0 : events.back().time, at) ||
                !Text(k, "name", event.name, at, true))
                return false;
            const EventData* declared = data.FindEvent(event.name);
            if (!declared) return Fail(at, "the event " + Quoted(event.name) + " is not declared");
            // The declared values go in first and the key's own then replace them one by one. With
            // a declared int of 3, a key without "int" fires with 3 and a key with "int": 5 fires
            // with 5.
            event.intValue = declared->intValue;
            event.floatValue = declared->floatValue;
            event.stringValue = declared->stringValue;
            if (!Integer(k, "int", event.intValue, at) || !Number(k, "float", event.floatValue, at) ||
                !Text(k, "string", event.stringValue, at, false))
                return false;
            events.push_back(std::move(event));
        }
        // The animation is made when its timelines and events have been read without a fault, and
        // takes them over by move.
        data.AddAnimation(std::make_shared<Animation>(name, duration, std::move(boneTimelines),
                                                      std::move(slotTimelines), std::move(events)));
    }
    return true;
}

Result<SkeletonDataPtr> Reader::Read(std::string_view text) {
    // The last argument turns exceptions off; malformed text then yields a discarded value, tested
    // on the next line. FromJson promises not to throw on such text.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Error{"skeleton " + _origin + ": not a JSON object"};
    auto format = doc.find("format");
    // The tests must stay in this order: the iterator is read only once it is known to point at a
    // member, and the number only once it is known to be an integer.
    if (format == doc.end() || !format->is_number_integer() || format->get<int64_t>() != SkeletonFormatVersion)
        return Error{"skeleton " + _origin + ": \"format\" is not " + std::to_string(SkeletonFormatVersion)};
    auto data = std::make_shared<SkeletonData>();
    std::string name;
    // An absent name also counts as success and sets an empty one, which FromAsset replaces with
    // the asset's. A name of the wrong type leaves `_error` set, and the next line stops on that.
    if (Text(doc, "name", name, "skeleton", false)) data->SetName(std::move(name));
    // The order matters: slots look up bones, skins look up slots, and animations look up bones,
    // slots and events in what was read before. The chain ends at the first section that fails.
    if (_error.empty() && ReadBones(doc, *data) && ReadSlots(doc, *data) && ReadSkins(doc, *data) &&
        ReadEvents(doc, *data) && ReadAnimations(doc, *data))
        return data;
    // The half-filled data is dropped, so a caller gets a complete skeleton or the error.
    return Error{_error};
}

// Writing.

/// The shortest decimal that reads back to `value`, as a JSON number (whole numbers without a fraction).
OrderedJson NumberOf(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Going through the text drops the digits that widening would add: 0.1f widened directly is
    // 0.10000000149011612, while its shortest text "0.1" gives the double that prints as 0.1.
    const double shortest = ec == std::errc() ? std::strtod(std::string(buffer, end).c_str(), nullptr) : value;
    // A whole value is returned as an integer, so 30 is written as 30 and not 30.0. The bound
    // keeps the cast within the range of int64_t; larger values stay floating-point.
    if (std::floor(shortest) == shortest && std::fabs(shortest) < 1e15) return static_cast<int64_t>(shortest);
    return shortest;
}

// The default given here must equal the one the reader starts from, or a value left out would read
// back as another. The comparison is exact, so a value close to the default is still written.
void PutNumber(OrderedJson& object, const char* key, float value, float defaultValue) {
    if (value != defaultValue) object[key] = NumberOf(value);
}

// Gives eight digits, alpha included, as ColorOf reads them. Channels are clamped first, so each
// fits two digits. 0.5 becomes 127.5, rounds to 128 and is written as "80", which reads back as
// 128/255, so a colour is kept to the nearest step of 1/255.
std::string HexOf(const Color& c) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (float channel : {c.r, c.g, c.b, c.a}) {
        const int v = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        // The high four bits, then the low four: 128 gives 8 and 0.
        text += digits[v >> 4];
        text += digits[v & 15];
    }
    return text;
}

// White is left out, matching the colour the reader starts with.
void PutColor(OrderedJson& object, const char* key, const Color& color) {
    if (color != Color::White()) object[key] = HexOf(color);
}

// The two names must be the ones Reader::Curve accepts.
const char* CurveName(CurveType curve) { return curve == CurveType::STEPPED ? "stepped" : "linear"; }

/// `items` one per line, each written compactly, indented by `indent` spaces.
std::string Lines(const std::vector<std::string>& items, const std::string& indent) {
    std::string out;
    // The line break goes before an item and the comma after it, except after the last: two items
    // a and b at an indent of one space become "\n a,\n b".
    for (size_t i = 0; i < items.size(); ++i) out += "\n" + indent + items[i] + (i + 1 < items.size() ? "," : "");
    return out;
}

// Writes a list under its key, with the items one space deeper than the closing bracket; an empty
// list stays on the line as []. The items must already be JSON text, and the key is put in without
// escaping, so it has to be a plain name.
std::string Member(std::string_view key, const std::vector<std::string>& items, const std::string& indent) {
    return "\"" + std::string(key) + "\": [" + Lines(items, indent + " ") + (items.empty() ? "]" : "\n" + indent + "]");
}

} // namespace

Result<SkeletonDataPtr> SkeletonData::FromJson(std::string_view text, std::string_view origin) {
    // A new Reader for each call, so that no error carries over from an earlier text.
    return Reader(origin).Read(text);
}

Result<SkeletonDataPtr> SkeletonData::FromAsset(const AssetPtr& asset) {
    if (!asset) return Error{"skeleton: no asset"};
    if (asset->Kind() != AssetKind::Skeleton) return Error{"skeleton " + asset->Origin() + ": not a skeleton asset"};
    Result<SkeletonDataPtr> data = FromJson(asset->Bytes(), asset->Origin());
    // Done on success only, and a name given in the file wins over the asset's.
    if (data && data.Value()->Name().empty()) data.Value()->SetName(asset->Name());
    return data;
}

// Builds the lines of each section first and joins them at the end, so that a bone, slot, event or
// timeline takes one line of the file. Indices are written as names, and most values equal to the
// reader's defaults are left out. The ordered JSON type keeps members in the order they are set
// here, so the same data gives the same text.
std::string WriteSkeletonJson(const SkeletonData& data) {
    const auto& bones = data.Bones();
    const auto& slots = data.Slots();
    std::vector<std::string> parts;

    std::vector<std::string> boneLines;
    for (const BoneData& b : bones) {
        OrderedJson j;
        j["name"] = b.name;
        // The root gets no parent member, since the reader refuses one on the first bone.
        if (b.parent >= 0) j["parent"] = bones[static_cast<size_t>(b.parent)].name;
        PutNumber(j, "length", b.length, 0);
        PutNumber(j, "x", b.x, 0);
        PutNumber(j, "y", b.y, 0);
        PutNumber(j, "rotation", b.rotation, 0);
        PutNumber(j, "scaleX", b.scaleX, 1);
        PutNumber(j, "scaleY", b.scaleY, 1);
        boneLines.push_back(j.dump());
    }
    std::vector<std::string> slotLines;
    for (const SlotData& s : slots) {
        OrderedJson j;
        j["name"] = s.name;
        j["bone"] = bones[static_cast<size_t>(s.boneIndex)].name;
        PutColor(j, "color", s.color);
        if (!s.attachmentName.empty()) j["attachment"] = s.attachmentName;
        slotLines.push_back(j.dump());
    }
    std::vector<std::string> skinLines;
    for (const SkinPtr& skin : data.Skins()) {
        std::vector<std::string> entries;
        for (const Skin::Entry& e : skin->Entries()) {
            const auto* region = dynamic_cast<const RegionAttachment*>(e.attachment.get());
            // The format knows region attachments alone, so entries of another type, or null ones,
            // are left out.
            if (!region) continue;
            OrderedJson j;
            j["slot"] = slots[static_cast<size_t>(e.slotIndex)].name;
            j["name"] = e.name;
            if (!region->path.empty()) j["path"] = region->path;
            PutNumber(j, "x", region->x, 0);
            PutNumber(j, "y", region->y, 0);
            PutNumber(j, "rotation", region->rotation, 0);
            PutNumber(j, "scaleX", region->scaleX, 1);
            PutNumber(j, "scaleY", region->scaleY, 1);
            // Written even when 0, because the reader requires both sizes.
            j["width"] = NumberOf(region->width);
            j["height"] = NumberOf(region->height);
            PutColor(j, "color", region->color);
            entries.push_back(j.dump());
        }
        // Put together by hand, since dump would set the whole skin on one line. The name still
        // goes through dump, which adds the quotes and escapes.
        skinLines.push_back("{\"name\": " + OrderedJson(skin->Name()).dump() + ", " +
                            Member("attachments", entries, "  ") + "}");
    }
    std::vector<std::string> eventLines;
    for (const EventData& e : data.Events()) {
        OrderedJson j;
        j["name"] = e.name;
        if (e.intValue != 0) j["int"] = e.intValue;
        PutNumber(j, "float", e.floatValue, 0);
        if (!e.stringValue.empty()) j["string"] = e.stringValue;
        eventLines.push_back(j.dump());
    }
    std::vector<std::string> animationLines;
    for (const auto& animation : data.Animations()) {
        std::vector<std::string> boneTimelines;
        for (const Animation::BoneTimeline& t : animation->BoneTimelines()) {
            OrderedJson j;
            j["bone"] = bones[static_cast<size_t>(t.boneIndex)].name;
            // Linear is what the reader assumes, so just the other curve is named in a key.
            auto curve = [](OrderedJson& key, CurveType c) {
                if (c != CurveType::LINEAR) key["curve"] = CurveName(c);
            };
            if (!t.rotate.empty()) {
                OrderedJson keys = OrderedJson::array();
                for (const auto& k : t.rotate) {
                    OrderedJson key;
                    key["time"] = NumberOf(k.time);
                    // Written even when 0, unlike the axes of the vector keys below.
                    key["angle"] = NumberOf(k.angle);
                    curve(key, k.curve);
                    keys.push_back(std::move(key));
                }
                j["rotate"] = std::move(keys);
            }
            // One loop body for both kinds of vector key. The third value is the neutral one that
            // PutNumber leaves out: a scale key of (2, 1) is written with x alone, and
            // ReadVectorKeys fills y with 1 again.
            for (const auto& [name, list, neutral] :
                 {std::tuple{"translate", &t.translate, 0.0f}, std::tuple{"scale", &t.scale, 1.0f}}) {
                if (list->empty()) continue;
                OrderedJson keys = OrderedJson::array();
                for (const auto& k : *list) {
                    OrderedJson key;
                    key["time"] = NumberOf(k.time);
                    PutNumber(key, "x", k.x, neutral);
                    PutNumber(key, "y", k.y, neutral);
                    curve(key, k.curve);
                    keys.push_back(std::move(key));
                }
                j[name] = std::move(keys);
            }
            boneTimelines.push_back(j.dump());
        }
        std::vector<std::string> slotTimelines;
        for (const Animation::SlotTimeline& t : animation->SlotTimelines()) {
            OrderedJson j;
            j["slot"] = slots[static_cast<size_t>(t.slotIndex)].name;
            // Made an array from the start, so a timeline without keys is written as [] and not as
            // null.
            OrderedJson keys = OrderedJson::array();
            for (const auto& k : t.attachment) {
                OrderedJson key;
                key["time"] = NumberOf(k.time);
                key["name"] = k.name;
                keys.push_back(std::move(key));
            }
            j["attachment"] = std::move(keys);
            slotTimelines.push_back(j.dump());
        }
        std::vector<std::string> events;
        for (const Event& e : animation->Events()) {
            OrderedJson j;
            j["time"] = NumberOf(e.time);
            j["name"] = e.name;
            const EventData* declared = data.FindEvent(e.name);
            // Compared with the declared value and not with 0: where 3 is declared, a key's 0 has
            // to be written, or it would read back as 3. Without a declaration there is nothing to
            // fall back on, so all three values are written.
            if (!declared || e.intValue != declared->intValue) j["int"] = e.intValue;
            if (!declared || e.floatValue != declared->floatValue) j["float"] = NumberOf(e.floatValue);
            if (!declared || e.stringValue != declared->stringValue) j["string"] = e.stringValue;
            events.push_back(j.dump());
        }
        // Name and duration share the first line; the lists that are not empty follow on lines of
        // their own, indented by two spaces.
        std::string line = "{\"name\": " + OrderedJson(animation->Name()).dump() +
                           ", \"duration\": " + NumberOf(animation->Duration()).dump();
        if (!boneTimelines.empty()) line += ",\n  " + Member("bones", boneTimelines, "  ");
        if (!slotTimelines.empty()) line += ",\n  " + Member("slots", slotTimelines, "  ");
        if (!events.empty()) line += ",\n  " + Member("events", events, "  ");
        animationLines.push_back(line + "}");
    }

    // The outer object is also joined by hand to keep one item per line. The format number is
    // written first, and the reader refuses a text without it.
    std::string out = "{\n\"format\": " + std::to_string(SkeletonFormatVersion) + ",\n";
    if (!data.Name().empty()) out += "\"name\": " + OrderedJson(data.Name()).dump() + ",\n";
    out += Member("bones", boneLines, "") + ",\n";
    out += Member("slots", slotLines, "") + ",\n";
    out += Member("skins", skinLines, "") + ",\n";
    out += Member("events", eventLines, "") + ",\n";
    // The last member, so it is followed by the closing brace instead of a comma. Sections without
    // items are still written, as empty lists.
    out += Member("animations", animationLines, "") + "\n}\n";
    return out;
}

} // namespace engine

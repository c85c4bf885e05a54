// Skin entries: lookup, replacement in place, removal and merging.
#include "engine/anim/Skin.h"

#include <algorithm>

#include "engine/anim/Attachment.h"

namespace engine {

// Keeps a skin's entries in one vector that is searched linearly by slot index and name. Setting
// goes through that search first, so a pair occurs at most once and a replaced entry keeps its
// position. Both merges feed the other skin's entries through SetAttachment, so on a shared key
// the other skin wins, and new keys go to the end.
std::vector<Skin::Entry>::iterator Skin::Find(int slotIndex, std::string_view name) {
    return std::find_if(_entries.begin(), _entries.end(),
                        [&](const Entry& e) { return e.slotIndex == slotIndex && e.name == name; });
}

std::vector<Skin::Entry>::const_iterator Skin::Find(int slotIndex, std::string_view name) const {
    return std::find_if(_entries.begin(), _entries.end(),
                        [&](const Entry& e) { return e.slotIndex == slotIndex && e.name == name; });
}

void Skin::SetAttachment(int slotIndex, std::string_view name, AttachmentPtr attachment) {
    if (!attachment) {
        RemoveAttachment(slotIndex, name);
        return;
    }
    if (auto it = Find(slotIndex, name); it != _entries.end()) {
        it->attachment = std::move(attachment);
        return;
    }
    // Growing the vector may reallocate it, so a span taken earlier from Entries() must not be
    // used afterwards.
    _entries.push_back(Entry{slotIndex, std::string(name), std::move(attachment)});
}

AttachmentPtr Skin::GetAttachment(int slotIndex, std::string_view name) const {
    auto it = Find(slotIndex, name);
    return it == _entries.end() ? nullptr : it->attachment;
}

bool Skin::RemoveAttachment(int slotIndex, std::string_view name) {
    auto it = Find(slotIndex, name);
    if (it == _entries.end()) return false;
    _entries.erase(it);
    return true;
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this) return;
    for (const Entry& e : other._entries) SetAttachment(e.slotIndex, e.name, e.attachment);
}

void Skin::CopySkin(const Skin& other) {
    // Copy first: `other` may be this skin.
    std::vector<Entry> copies;
    copies.reserve(other._entries.size());
    // The attachment can be dereferenced without a check because SetAttachment turns null into a
    // removal and so stores no null entry.
    for (const Entry& e : other._entries) copies.push_back(Entry{e.slotIndex, e.name, e.attachment->Copy()});
    for (Entry& e : copies) SetAttachment(e.slotIndex, e.name, std::move(e.attachment));
}

} // namespace engine

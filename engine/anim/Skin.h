// Skin: a named set of attachments, each kept under (slot index, attachment name), in the order they were set.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonFwd.h"

namespace engine {

/// Attachments are shared: a skin, the skeletons showing it and other skins built from it may hold the same one.
class Skin {
public:
    struct Entry {
        int slotIndex = 0;
        std::string name;
        AttachmentPtr attachment;
    };

    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    /// Sets the attachment of (slot, name); an existing entry keeps its place in the order. A null attachment
    /// removes the entry.
    void SetAttachment(int slotIndex, std::string_view name, AttachmentPtr attachment);
    /// The attachment of (slot, name), or null.
    AttachmentPtr GetAttachment(int slotIndex, std::string_view name) const;
    /// False when there was no such entry.
    bool RemoveAttachment(int slotIndex, std::string_view name);
    void Clear() { _entries.clear(); }
    /// Every entry in order.
    std::span<const Entry> Entries() const { return _entries; }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    /// Sets every entry of `other` here, sharing its attachments.
    void AddSkin(const Skin& other);
    /// Sets every entry of `other` here as an independent copy of its attachment.
    void CopySkin(const Skin& other);

private:
    std::vector<Entry>::iterator Find(int slotIndex, std::string_view name);
    std::vector<Entry>::const_iterator Find(int slotIndex, std::string_view name) const;

    std::string _name;
    std::vector<Entry> _entries;
};

} // namespace engine

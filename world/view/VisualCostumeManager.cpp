// VisualCostumeManager: the part caches, the three skin caches and GetRepackedSkin.
#include "world/view/VisualCostumeManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "data/costume/CostumeLayerHandler.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/Skin.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "world/ecs/Entity.h"
#include "world/view/CostumeRepack.h"
#include "world/view/CostumeUtil.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/UiVisualCostumeCharacter.h"
#include "world/view/VisualCostumeComponent.h"

namespace {

/// The skin the component's skeleton shows now, or null.
engine::SkinPtr ShownSkin(const VisualCostumeComponent& component) {
    // A missing link anywhere in the chain, such as an entity without a SpineComponent, ends in
    // null. The NPC and network paths then cache nothing, and the client path is left without a
    // cached skin.
    const Entity* entity = component.GetEntity();
    const auto* spine = entity ? entity->GetComponent<SpineComponent>() : nullptr;
    const SkeletonController* controller = spine ? spine->Skeleton() : nullptr;
    const engine::Skeleton* skeleton = controller ? controller->GetSkeleton() : nullptr;
    return skeleton ? skeleton->GetSkin() : nullptr;
}

} // namespace

engine::AttachmentPtr VisualCostumeManager::FindAttachment(int32_t id) const {
    const auto it = _visualCostumeAttachments.find(id);
    return it == _visualCostumeAttachments.end() ? nullptr : it->second;
}

void VisualCostumeManager::AddAttachment(int32_t id, engine::AttachmentPtr attachment) {
    _visualCostumeAttachments.try_emplace(id, std::move(attachment));
}

std::shared_ptr<const engine::Texture2D> VisualCostumeManager::FindVisualCostumeSprite(
    const VisualCostumeTable_costume_parts& part) {
    if (auto found = FindVisualCostumeTexture(part.Id)) return found;
    const std::shared_ptr<engine::Sprite> sprite = part.VisualSprite();
    // A part whose sprite cannot be had is left off the look; the next dressing asks again.
    if (!sprite || !sprite->Texture()) return nullptr;
    // This is the one place that fills the texture map. GetRepackedSkin looks textures up there by
    // region id, so a part has to pass through here before its repack; otherwise it is packed with
    // size zero.
    _visualCostumeTextures.emplace(part.Id, sprite->Texture());
    return sprite->Texture();
}

std::shared_ptr<const engine::Texture2D> VisualCostumeManager::FindVisualCostumeTexture(int32_t id) const {
    const auto it = _visualCostumeTextures.find(id);
    return it == _visualCostumeTextures.end() ? nullptr : it->second;
}

void VisualCostumeManager::ReplaceClientSkin(const engine::SkinPtr& skin) {
    // The old skin's atlas goes with the last skeleton that still draws from it; emptying the skin is what
    // tells every holder it is no longer the client's look.
    if (_clientPlayerRepackedSkin && _clientPlayerRepackedSkin != skin) _clientPlayerRepackedSkin->Clear();
    // A null skin is stored as well: the cache then counts as missing, and the next dressing takes
    // the full path even with a clean handler.
    _clientPlayerRepackedSkin = skin;
}

void VisualCostumeManager::ApplyClientCostume(VisualCostumeComponent& component, CostumeLayerHandler& handler) {
    // A clean handler with no skin made yet (nothing dressed since the run began) is dressed like a dirty one.
    if (!handler.IsDirty() && _clientPlayerRepackedSkin) {
        // The cached skin holds only attachments. Which slots show depends on setup names in
        // skeleton data shared between characters, so this character's slots are marked again
        // before the skin is applied.
        CostumeUtil::ApplyAttachment(component, handler);
        component.ApplySkin(_clientPlayerRepackedSkin);
        return;
    }
    CostumeUtil::ApplyVisualCostumeComponent(component, handler);
    component.ApplyCostume();
    handler.Apply();
    // Read only after ApplyCostume, since that call puts the repacked skin on the skeleton;
    // earlier, this would pick up the skin from before the dressing.
    ReplaceClientSkin(ShownSkin(component));
}

void VisualCostumeManager::ApplyNpcCostume(VisualCostumeComponent& component, int32_t idx) {
    const auto& row = TableManager::Instance().ActorCostumeTableData()->FindData(idx);
    if (const auto it = _npcRepackedSkins.find(idx); it != _npcRepackedSkins.end()) {
        for (const CostumeParam& param : row.costumes) component.EquipAttachment(param.CostumeName, param.CostumeEquipType);
        component.ApplySkin(it->second);
        return;
    }
    // The base body goes on first. Equipping empties the slot of its type before filling it, so a
    // BODY entry in the row takes the place of "base" instead of being overwritten by it.
    component.EquipCostume("base", COSTUME_EQUIP_TYPE::BODY);
    for (const CostumeParam& param : row.costumes) component.EquipCostume(param.CostumeName, param.CostumeEquipType);
    component.ApplyCostume();
    // Without a skin no entry is made for this idx, so the next character of the row is dressed in
    // full instead of finding a null in the cache.
    if (engine::SkinPtr skin = ShownSkin(component)) _npcRepackedSkins[idx] = std::move(skin);
}

void VisualCostumeManager::ApplyNetworkPlayerCostume(VisualCostumeComponent& component, CostumeLayerHandler& handler,
                                                     int64_t pid) {
    // The signature is taken before dressing and stored beside the skin, so a later call can tell
    // whether the kept skin still matches what the player wears.
    std::string outfit = handler.OutfitSignature();
    const auto it = _networkPlayerRepackedSkins.find(pid);
    if (it != _networkPlayerRepackedSkins.end() && it->second.skin && it->second.outfit == outfit) {
        CostumeUtil::ApplyAttachment(component, handler);
        component.ApplySkin(it->second.skin);
        // The pid leaves its old place so that the push_back below makes it the newest. The list
        // thus runs from least to most recently dressed, which eviction relies on.
        ForgetEncounter(pid);
    } else {
        // A player seen before in another outfit is dressed again; the old skin is let go with its last holder.
        if (it != _networkPlayerRepackedSkins.end()) {
            // Erasing drops only the cache's reference. The skin is not emptied here, so a
            // skeleton still showing it keeps its look until it is dressed again.
            _networkPlayerRepackedSkins.erase(it);
            ForgetEncounter(pid);
        }
        CostumeUtil::ApplyVisualCostumeComponent(component, handler);
        component.ApplyCostume();
        handler.Apply();
        if (engine::SkinPtr skin = ShownSkin(component))
            _networkPlayerRepackedSkins[pid] = NetworkSkin{std::move(outfit), std::move(skin)};
    }
    _networkPlayerEncountOrder.push_back(pid);
    EvictNetworkPlayers();
}

void VisualCostumeManager::ForgetEncounter(int64_t pid) {
    _networkPlayerEncountOrder.remove(pid);
}

void VisualCostumeManager::EvictNetworkPlayers() {
    // With the default limits, 100 remembered players pass untouched; the 101st starts a round
    // that removes up to 20 and leaves 81.
    if (_networkPlayerEncountOrder.size() <= _def.networkPlayerLimit) return;
    // The least recently dressed go first, but a skin that a skeleton still shows stays: emptying it would blank a
    // character on screen. It is let go on a later round, once nothing shows it.
    size_t evicted = 0;
    // Only removed entries count towards the quota. If the 5 oldest of 101 are still shown, the
    // round skips them and removes the 6th to the 25th.
    for (auto it = _networkPlayerEncountOrder.begin();
         it != _networkPlayerEncountOrder.end() && evicted < _def.networkPlayerEvictCount;) {
        const auto cached = _networkPlayerRepackedSkins.find(*it);
        // The cache itself holds one reference, so a count above 1 means someone else holds the
        // skin. Keeping an extra copy of the pointer elsewhere would therefore block its eviction.
        const bool shown = cached != _networkPlayerRepackedSkins.end() && cached->second.skin &&
                           cached->second.skin.use_count() > 1;
        if (shown) {
            ++it;
            continue;
        }
        if (cached != _networkPlayerRepackedSkins.end()) {
            if (cached->second.skin) cached->second.skin->Clear();
            _networkPlayerRepackedSkins.erase(cached);
        }
        // A pid without a cached skin is removed too and counts as evicted. erase returns the next
        // entry, so the loop must not advance the iterator itself.
        it = _networkPlayerEncountOrder.erase(it);
        ++evicted;
    }
}

void VisualCostumeManager::ApplyUiClientCostume(UiVisualCostumeCharacter& character, CostumeLayerHandler& handler) {
    // An empty cached skin counts as none here, so the character is dressed anew rather than shown
    // blank.
    if (!handler.IsDirty() && _clientPlayerRepackedSkin && !_clientPlayerRepackedSkin->Empty()) {
        character.ClearDrawOrder();
        CostumeUtil::ApplyAttachment(character, handler);
        character.ApplySkin(_clientPlayerRepackedSkin);
        return;
    }
    CostumeUtil::ApplyVisualCostume(character, handler);
    character.ApplyCostume();
    handler.Apply();
    const engine::Skeleton* skeleton = character.Skeleton();
    // The result goes into the same cache ApplyClientCostume reads, so a world character dressed
    // from this now clean handler reuses it without another repack.
    ReplaceClientSkin(skeleton ? skeleton->GetSkin() : nullptr);
}

engine::SkinPtr VisualCostumeManager::FindNpcSkin(int32_t idx) const {
    const auto it = _npcRepackedSkins.find(idx);
    return it == _npcRepackedSkins.end() ? nullptr : it->second;
}

// The skin is returned whatever outfit it was built for, and the lookup does not change the
// eviction order.
engine::SkinPtr VisualCostumeManager::FindNetworkPlayerSkin(int64_t pid) const {
    const auto it = _networkPlayerRepackedSkins.find(pid);
    return it == _networkPlayerRepackedSkins.end() ? nullptr : it->second.skin;
}

engine::SkinPtr VisualCostumeManager::GetRepackedSkin(const engine::SkinPtr& source, std::string_view name,
                                                      std::shared_ptr<engine::AtlasPage>& material,
                                                      std::shared_ptr<const engine::Texture2D>& texture,
                                                      int atlasSize, int padding) {
    // Reset before the source check, so a failed call leaves the caller a null texture; material
    // keeps its former value in that case.
    texture.reset();
    if (!source) {
        engine::Log::Error("Skin was null");
        return nullptr;
    }
    auto skin = std::make_shared<engine::Skin>(std::string(name));
    struct Kept {
        std::shared_ptr<engine::RegionAttachment> copy;
        size_t region = 0;
    };
    std::vector<Kept> kept;
    std::vector<const engine::AtlasRegion*> regions;
    std::vector<std::shared_ptr<const engine::Texture2D>> textures;
    // Maps a region to its index in regions and textures, so entries sharing a region share one
    // place in the atlas. Entries using regions A, A, B give indices 0, 0, 1 and two packed
    // textures.
    std::unordered_map<const engine::AtlasRegion*, size_t> regionIndex;
    for (const engine::Skin::Entry& entry : source->Entries()) {
        if (!entry.attachment) continue;
        if (!entry.attachment->HasRegion()) {
            skin->SetAttachment(entry.slotIndex, entry.name, entry.attachment);
            continue;
        }
        // A copy is re-pointed, never the source's attachment: part attachments are shared by id,
        // and changing one would alter other characters. The cast relies on HasRegion being true
        // only for region attachments.
        auto copy = std::static_pointer_cast<engine::RegionAttachment>(entry.attachment->Copy());
        const engine::AtlasRegion* region = copy->Region().get();
        if (region->id == 0) continue; // not a costume part: nothing to repack it from
        auto [at, added] = regionIndex.try_emplace(region, regions.size());
        if (added) {
            regions.push_back(region);
            textures.push_back(FindVisualCostumeTexture(region->id));
        }
        skin->SetAttachment(entry.slotIndex, entry.name, copy);
        // Besides the index, the kept copy holds its old region alive, which the raw pointers in
        // regions need until the new regions are built.
        kept.push_back({std::move(copy), at->second});
    }

    std::vector<engine::Vector2> sizes;
    sizes.reserve(textures.size());
    // A missing texture still gets an entry, of size zero, so that sizes, textures, regions and
    // the packed rectangles keep matching indices.
    for (const auto& t : textures)
        sizes.push_back(t ? engine::Vector2{static_cast<float>(t->Width()), static_cast<float>(t->Height())}
                          : engine::Vector2{});
    const CostumeRepack::Packing packing = CostumeRepack::Pack(sizes, padding, atlasSize);
    std::shared_ptr<const engine::Texture2D> atlas = CostumeRepack::Blit(packing, textures);

    material = std::make_shared<engine::AtlasPage>();
    material->name = std::string(name);
    material->width = packing.width;
    material->height = packing.height;
    material->texture = atlas;
    texture = atlas;

    std::vector<std::shared_ptr<engine::AtlasRegion>> packed;
    packed.reserve(regions.size());
    for (size_t i = 0; i < regions.size(); ++i) {
        auto region = std::make_shared<engine::AtlasRegion>(
            CostumeRepack::RegionFromPackedRect(packing.rects[i], packing.width, packing.height, *regions[i]));
        region->page = material;
        packed.push_back(std::move(region));
    }
    // Done last, because building the packed regions still reads the old ones. Copies with the
    // same index receive the same new region.
    for (Kept& k : kept) k.copy->SetRegion(packed[k.region]);
    ++_repackCount;
    return skin;
}

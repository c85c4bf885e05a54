// VisualCostumeManager: the run's costume caches (part textures and attachments, repacked skins per character kind)
// and the repacking of a skin's part textures into one atlas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/singleton/MonoSingleton.h"
#include "engine/anim/SkeletonFwd.h"

namespace engine {
class Texture2D;
}
class CostumeLayerHandler;
class UiVisualCostumeCharacter;
class VisualCostumeComponent;
struct VisualCostumeTable_costume_parts;

/// How many other players' skins the manager keeps.
struct VisualCostumeManagerDef {
    /// Above this many remembered players the least recently dressed ones are let go...
    size_t networkPlayerLimit = 100;
    /// ...this many at a time.
    size_t networkPlayerEvictCount = 20;
};

/// Scene-spanning singleton; main thread only. The caches live as long as the run. Other players' skins are kept
/// per player id together with the outfit they show: a changed outfit is dressed again, and a skin still shown by a
/// skeleton is never let go (it stays remembered until it is no longer shown).
class VisualCostumeManager : public MonoSingleton<VisualCostumeManager> {
public:
    /// Repacking parameters every caller uses.
    static constexpr std::string_view RepackedSkinName = "Repacked skin";
    static constexpr std::string_view CollectedSkinName = "Collected skin";
    static constexpr std::string_view EquipsSkinName = "Equips";
    static constexpr int AtlasSize = 1024;
    static constexpr int Padding = 2;
    static constexpr float DefaultMipmapBias = -0.5f;
    /// Pixels of a part sprite per skeleton unit.
    static constexpr float PartPixelsPerUnit = 200.0f;

    VisualCostumeManager() = default;
    explicit VisualCostumeManager(VisualCostumeManagerDef def) : _def(def) {}

    /// The shared attachment of a part id, or null. AddAttachment keeps the first one of an id.
    engine::AttachmentPtr FindAttachment(int32_t id) const;
    void AddAttachment(int32_t id, engine::AttachmentPtr attachment);
    /// The texture of a part's sprite, recorded under its id on first use; null (nothing recorded) when the part's
    /// sprite cannot be loaded.
    std::shared_ptr<const engine::Texture2D> FindVisualCostumeSprite(const VisualCostumeTable_costume_parts& part);
    /// The recorded texture of a part id, or null.
    std::shared_ptr<const engine::Texture2D> FindVisualCostumeTexture(int32_t id) const;

    /// The player's own character: its cached skin when the handler is clean, else dressed and repacked anew
    /// (the handler cleaned, the previous client skin emptied).
    void ApplyClientCostume(VisualCostumeComponent& component, CostumeLayerHandler& handler);
    /// A non-player character of an ActorCostume row; its skin is built once per row.
    void ApplyNpcCostume(VisualCostumeComponent& component, int32_t idx);
    /// Another player: the skin kept for the pid when it shows the same outfit, else dressed and repacked anew.
    void ApplyNetworkPlayerCostume(VisualCostumeComponent& component, CostumeLayerHandler& handler, int64_t pid);
    /// The UI form of ApplyClientCostume, sharing the client skin.
    void ApplyUiClientCostume(UiVisualCostumeCharacter& character, CostumeLayerHandler& handler);

    /// A skin with the region attachments of `source` re-pointed at one atlas holding their textures (packed
    /// `padding` pixels apart, at most `atlasSize` square); attachments without a region are taken over as they
    /// are, ones whose region has id 0 are left out. Null (logged "Skin was null") without a source.
    engine::SkinPtr GetRepackedSkin(const engine::SkinPtr& source, std::string_view name,
                                    std::shared_ptr<engine::AtlasPage>& material,
                                    std::shared_ptr<const engine::Texture2D>& texture, int atlasSize = AtlasSize,
                                    int padding = Padding);

    /// What the caches hold (tests and benchmarks).
    const engine::SkinPtr& ClientPlayerRepackedSkin() const { return _clientPlayerRepackedSkin; }
    engine::SkinPtr FindNpcSkin(int32_t idx) const;
    engine::SkinPtr FindNetworkPlayerSkin(int64_t pid) const;
    const std::list<int64_t>& NetworkPlayerEncountOrder() const { return _networkPlayerEncountOrder; }
    /// How many repacks ran (tests and benchmarks tell cached from uncached dressing by it).
    int64_t RepackCount() const { return _repackCount; }

private:
    struct NetworkSkin {
        std::string outfit;
        engine::SkinPtr skin;
    };
    void ReplaceClientSkin(const engine::SkinPtr& skin);
    void ForgetEncounter(int64_t pid);
    void EvictNetworkPlayers();

    VisualCostumeManagerDef _def;
    std::unordered_map<int32_t, std::shared_ptr<const engine::Texture2D>> _visualCostumeTextures;
    engine::SkinPtr _clientPlayerRepackedSkin;
    std::unordered_map<int32_t, engine::SkinPtr> _npcRepackedSkins;
    std::unordered_map<int64_t, NetworkSkin> _networkPlayerRepackedSkins;
    std::list<int64_t> _networkPlayerEncountOrder;
    std::unordered_map<int32_t, engine::AttachmentPtr> _visualCostumeAttachments;
    int64_t _repackCount = 0;
};

// VisualCostumeComponent: an entity's costume look: its layer set, the rows it wears, its part attachments and skins.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/costume/CostumeLayerHandler.h"
#include "data/enums/CostumeType.h"
#include "data/enums/GenderType.h"
#include "engine/anim/SkeletonFwd.h"
#include "world/ecs/EntityComponent.h"

namespace engine {
class Texture2D;
}
struct VisualCostumeTable_visual_costume_data;

/// Pooled; resets itself in OnAdd. The costume equip system installs the four callbacks when the entity joins it;
/// without them (a world without that system) the four calls do nothing. Rows point into the loaded tables; the
/// skins and attachments are shared with the skeleton that shows them and with the costume manager's caches.
class VisualCostumeComponent : public EntityComponentOf<EntityComponentIds::VisualCostume> {
public:
    using VisualCostumeRow = VisualCostumeTable_visual_costume_data;
    using CostumeDelegate = std::function<void(VisualCostumeComponent&, const std::string&, COSTUME_EQUIP_TYPE)>;
    using ApplyDelegate = std::function<void(VisualCostumeComponent&)>;
    using SkinDelegate = std::function<void(VisualCostumeComponent&, const engine::SkinPtr&)>;

    /// What is worn on each slot.
    std::map<COSTUME_EQUIP_TYPE, const VisualCostumeRow*> CostumeDatas;
    /// One attachment per equipped part ("Equips").
    engine::SkinPtr EquipsSkin;
    /// The working copy that is repacked ("Collected skin").
    engine::SkinPtr CollectedSkin;
    /// The page (material) and atlas texture of the last skin repacked for this component.
    std::shared_ptr<engine::AtlasPage> RuntimeMaterial;
    std::shared_ptr<const engine::Texture2D> RuntimeAtlas;
    /// The part attachments built for this entity.
    std::vector<engine::AttachmentPtr> Attachments;

    /// Invoke the installed callbacks with this component first; nothing when none is installed.
    void EquipCostume(const std::string& name, COSTUME_EQUIP_TYPE type);
    void EquipAttachment(const std::string& name, COSTUME_EQUIP_TYPE type);
    void ApplyCostume();
    void ApplySkin(const engine::SkinPtr& skin);

    /// Add a callback to each multicast.
    void SetEquipCostumeDelegate(CostumeDelegate d) { _equipCostumeDelegate.push_back(std::move(d)); }
    void SetApplyCostumeDelegate(ApplyDelegate d) { _applyCostumeDelegate.push_back(std::move(d)); }
    void SetEquipAttachmentDelegate(CostumeDelegate d) { _equipAttachmentDelegate.push_back(std::move(d)); }
    void SetApplySkinDelegate(SkinDelegate d) { _applySkinDelegate.push_back(std::move(d)); }

    /// The component's own layer set (other players' looks are filled into it).
    CostumeLayerHandler& GetCostumeLayerHandler() { return _costumeLayerHandler; }
    const CostumeLayerHandler& GetCostumeLayerHandler() const { return _costumeLayerHandler; }
    /// Replaces the layer set.
    void SetCostumeLayerHandler(const CostumeLayerHandler& handler) { _costumeLayerHandler = handler; }
    /// The gender of the look (the layer set's).
    GENDER_TYPE GetGender() const { return _costumeLayerHandler.GenderType(); }

    /// Empties the attachment list and both skins.
    void Clear();
    /// A fresh look: no rows, no callbacks, no attachments, the layer set emptied (Init).
    void OnAdd() override;
    /// Clear, then drops the skins, the page, the atlas and the callbacks (references only).
    void OnRemove() override;
    void Reuse() override;

private:
    std::vector<CostumeDelegate> _equipCostumeDelegate;
    std::vector<ApplyDelegate> _applyCostumeDelegate;
    std::vector<CostumeDelegate> _equipAttachmentDelegate;
    std::vector<SkinDelegate> _applySkinDelegate;
    CostumeLayerHandler _costumeLayerHandler;
};

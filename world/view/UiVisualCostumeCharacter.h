// UiVisualCostumeCharacter: the player's own character on a UI canvas, dressed like the world character and sharing
// its repacked skin.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "data/costume/CostumeLayerHandler.h"
#include "data/enums/CostumeType.h"
#include "data/enums/JobType.h"
#include "data/tables/TableEnums.h"
#include "engine/anim/SkeletonFwd.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Texture2D;
}
struct VisualCostumeTable_visual_costume_data;

/// A scene component of the character and costume screens' template. The template gives it one skeleton data per
/// job and the skeleton graphic it drives (a SkeletonRenderer on the same canvas); it is not an entity. The
/// player's layer set is the one the screen showing it hands in (the player's own: the store's handler).
class UiVisualCostumeCharacter : public engine::Component {
public:
    using VisualCostumeRow = VisualCostumeTable_visual_costume_data;
    static constexpr size_t JobCount = 4;

    /// The four job skeletons, by JOB_TYPE (NONE, FIGHTER, HUNTER, MAGE), and the graphic that shows them.
    void SetJobSpineDatas(std::array<engine::SkeletonDataPtr, JobCount> datas) { _jobSpineDatas = std::move(datas); }
    void SetGraphic(engine::SkeletonRenderer* graphic);
    /// The layer set Apply dresses from (it outlives the character); null: a bare one of its own.
    void SetCostumeLayerHandler(CostumeLayerHandler* handler) { _handler = handler; }

    /// Shows the job's skeleton and dresses it; nothing when the job is the one shown (or out of range).
    void SetJob(JOB_TYPE job);
    JOB_TYPE JobType() const { return _jobType; }
    /// Re-dresses from the player's layer set when marked dirty.
    void Apply();
    void SetDirty(bool dirty) { _isDirty = dirty; }
    bool IsDirty() const { return _isDirty; }
    /// Sets the named animation on track 0, always looping (`loop` is not used).
    void PlayAnimation(const std::string& name, bool loop);

    /// Puts the row (name, type) on; nothing when the slot shows nothing and the name is empty, or shows that row.
    void EquipCostume(const std::string& name, COSTUME_EQUIP_TYPE type);
    /// Takes the slot's row off: its part slots emptied and their attachments removed from "Equips".
    void Unequip(COSTUME_EQUIP_TYPE type);
    /// Re-marks the slots of the row and records it; the dirty flag is left.
    void EquipAttachment(const std::string& name, COSTUME_EQUIP_TYPE type);
    void HideSlot(COSTUME_SLOT_TYPE slot);
    /// Every slot's setup name emptied and its attachment taken off.
    void ClearDrawOrder();
    void ApplyHideCostume();
    /// Shows an existing repacked skin (its attachments become the "Equips" set).
    void ApplySkin(const engine::SkinPtr& skin);
    /// Repacks the recorded rows into one atlas and shows it.
    void ApplyCostume();
    /// Creates "Equips" when absent and shows it.
    void Initialize();
    void RefreshSkeletonAttachments();

    engine::Skeleton* Skeleton() const;
    engine::SkeletonRenderer* Graphic() const;
    engine::AnimationState* AnimationState() const { return _spineAnimation.get(); }
    const engine::SkinPtr& EquipsSkin() const { return _equipsSkin; }
    const engine::SkinPtr& CollectedSkin() const { return _collectedSkin; }
    const std::map<COSTUME_EQUIP_TYPE, const VisualCostumeRow*>& CostumeDatas() const { return _costumeDatas; }
    /// The texture the graphic is drawn with in place of its skeleton's own.
    const std::shared_ptr<const engine::Texture2D>& OverrideTexture() const { return _overrideTexture; }
    bool IsRender() const { return _isRender; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    CostumeLayerHandler& Handler() const;
    engine::SkeletonData* Data() const;

    std::array<engine::SkeletonDataPtr, JobCount> _jobSpineDatas{};
    engine::Ref<engine::SkeletonRenderer> _skeleton;
    CostumeLayerHandler* _handler = nullptr;
    /// What it dresses from while no handler is handed in.
    mutable CostumeLayerHandler _bareHandler;
    std::unique_ptr<engine::AnimationState> _spineAnimation;
    JOB_TYPE _jobType = JOB_TYPE::NONE;
    bool _isDirty = true;
    bool _isRender = false;
    engine::SkinPtr _equipsSkin;
    engine::SkinPtr _collectedSkin;
    std::shared_ptr<engine::AtlasPage> _runtimeMaterial;
    std::shared_ptr<const engine::Texture2D> _runtimeAtlas;
    std::shared_ptr<const engine::Texture2D> _overrideTexture;
    std::map<COSTUME_EQUIP_TYPE, const VisualCostumeRow*> _costumeDatas;
};

// UiLobbyCostumePopupWindow: the detail popup of one costume: grade, type, stats; wear, take off and lock.
#pragma once

#include <vector>

#include "data/tables/CostumeTables.h"
#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

struct NetBagData;
class UiCollectionCostumeSingleSlot;

namespace engine {
class Button;
class Image;
class Label;
class Transform;
} // namespace engine

/// Opened, then filled (SetEquipment or SetCostumeTableData); wear and take off close it, closing refreshes the
/// parent. Each change is reported at once. Main thread only.
class UiLobbyCostumePopupWindow : public UiPopupWindow<UiLobbyCostumePopupWindow> {
public:
    /// Fills from a row: a table-only view unless SetEquipment gave an entry.
    void SetCostumeTableData(const CostumeTable_CostumeData& data);
    /// The costume entry of the player's bag and whether it is worn.
    void SetEquipment(NetBagData* equipmentnData, bool isEquiped);
    void SetParent(UiBaseWindow* parent) { _parentWindow = parent; }
    void Quit() override;

    void OnClickEquip();
    void OnClickUnequip();
    void OnClickLock();
    void OnCickUnlock();

    const NetBagData* CurrentBagData() const { return _currentEquipmentData; }
    size_t AbilityLineCount() const { return _textAbilities.size(); }
    /// One panel per collection group of the costume that has set bonuses, in the groups' order.
    const std::vector<engine::Ref<UiCollectionCostumeSingleSlot>>& CollectionSlots() const { return _collectionSlots; }

protected:
    void OnCreate() override;

private:
    void SetEquipState(bool isEquiped);
    void RefreshLockState();
    void SetLock(bool lock);
    void DespawnLines();
    void AddCostumeCollectionSlot(int32_t costumeId);

    NetBagData* _currentEquipmentData = nullptr;
    engine::Ref<UiBaseWindow> _parentWindow;
    std::vector<engine::Ref<engine::Label>> _textAbilities;
    std::vector<engine::Ref<UiCollectionCostumeSingleSlot>> _collectionSlots;

    engine::Ref<engine::Label> _textName;
    engine::Ref<engine::Label> _textGrade;
    engine::Ref<engine::Label> _textType;
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Image> _imageGrade;
    engine::Ref<engine::Transform> _abilityLayout;
    engine::Ref<engine::Transform> _collectionLayout;
    engine::Ref<engine::Button> _buttonEquip;
    engine::Ref<engine::Button> _buttonUnequip;
    engine::Ref<engine::Button> _buttonLock;
    engine::Ref<engine::Button> _buttonUnlock;
};

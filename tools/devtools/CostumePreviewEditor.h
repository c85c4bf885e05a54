// CostumePreviewEditor: dresses one character of the costume preview world slot by slot and plays its clips.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/enums/CostumeType.h"
#include "data/enums/JobType.h"
#include "engine/scene/Behaviour.h"
#include "tools/devtools/PropertySheet.h"

class Entity;
class VisualCostumeTable;

/// Place in the costume preview scene. Once a world runs it makes the character (once), reads what it wears
/// into its fields (once), and applies a change of any field to all eleven slots.
class CostumePreviewEditor : public engine::Behaviour {
public:
    /// The built-in resource path of the costume table asset.
    static constexpr const char* TABLE_PATH = "TableScriptableObject/VisualCostume";
    /// The eleven equip slots of the fields, in the order a change applies them.
    static constexpr std::array<COSTUME_EQUIP_TYPE, 11> SlotOrder{
        COSTUME_EQUIP_TYPE::BODY,     COSTUME_EQUIP_TYPE::ONE_HAND, COSTUME_EQUIP_TYPE::SUB_HAND,
        COSTUME_EQUIP_TYPE::TWO_HAND, COSTUME_EQUIP_TYPE::HEAD,     COSTUME_EQUIP_TYPE::CHEST,
        COSTUME_EQUIP_TYPE::CAPE,     COSTUME_EQUIP_TYPE::HAIR,     COSTUME_EQUIP_TYPE::MAKEUP,
        COSTUME_EQUIP_TYPE::FACE_UP,  COSTUME_EQUIP_TYPE::FACE_DOWN};
    /// The fields' names, in SlotOrder.
    static constexpr std::array<const char*, 11> SlotFieldNames{"Body",  "OneHand", "SubHand", "TwoHand",
                                                                "Head",  "Chest",   "Cape",    "Hair",
                                                                "Makeup", "FaceUp", "FaceDown"};

    JOB_TYPE Job = JOB_TYPE::FIGHTER;
    std::string Body, OneHand, SubHand, TwoHand, Head, Chest, Cape, Hair, Makeup, FaceUp, FaceDown;
    std::string Animation;

    /// "NONE" then the name of every costume row of that equip type, in table order; none unless playing.
    std::vector<std::string> FindCostumeNames(COSTUME_EQUIP_TYPE equipType);
    /// The character's skeleton animation names in order; none unless playing and the character exists.
    std::vector<std::string> GetAnimationNames() const;
    /// Reads the character's costume into the fields, once, when the driver and the character exist.
    void OnInspectorGUI();
    /// Equips the eleven fields' names in SlotOrder, then applies the costume once.
    void OnCostumeChange();
    /// Plays `Animation` looped from 0 on the world's entity 0 (the character).
    void OnAnimationChange();
    void OnColorChange() {}
    /// The costume table of the registry, held from the first call; null without a registry.
    const VisualCostumeTable* GetCostumeTable();

    /// The field of an equip slot (one of SlotOrder).
    std::string& SlotField(COSTUME_EQUIP_TYPE slot);
    /// The preview character once made.
    Entity* Character() const;
    bool HasCharacter() const { return _entity != nullptr; }
    /// The fields, their choices and handlers, for a panel or the command line.
    PropertySheet& Sheet() { return _sheet; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    const VisualCostumeTable* _costumeTable = nullptr;
    bool _initialized = false;
    Entity* _entity = nullptr;
    uint32_t _entityGuid = 0;
    uint32_t _entityGeneration = 0;
    PropertySheet _sheet;
};

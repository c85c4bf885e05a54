// The costume preview's character, its fields and the dressing of all slots on a change.
#include "tools/devtools/CostumePreviewEditor.h"

#include "data/extensions/Extensions.h"
#include "data/tables/TableManager.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/loop/Application.h"
#include "world/actors/PlayerContext.h"
#include "world/driver/GM.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualCostumeComponent.h"

namespace {

// Dresses one preview character from a sheet of text fields. OnCreate registers the fields,
// OnUpdate makes the character once an unlocked world is there, and OnInspectorGUI then copies
// what it wears into the fields. From there a changed slot field leads to OnCostumeChange, which
// equips every slot from the fields, so together they decide the whole costume. Methods that go
// through Character() get null once the remembered entity is gone or reused.
bool Playing() { return engine::Application::HasCurrent(); }

// Passes null through for a missing entity or component, so callers need only one check.
SkeletonController* SkeletonOf(const Entity* entity) {
    if (!entity) return nullptr;
    auto* spine = entity->GetComponent<SpineComponent>();
    return spine ? spine->Skeleton() : nullptr;
}

} // namespace

void CostumePreviewEditor::OnCreate() {
    // SlotOrder and SlotFieldNames are paired by index, so reordering one means reordering the
    // other.
    for (size_t i = 0; i < SlotOrder.size(); ++i) {
        const COSTUME_EQUIP_TYPE slot = SlotOrder[i];
        // The slot is captured by value because the loop variable is gone when the handlers run;
        // reading and writing both go through SlotField, so the member strings stay the one copy.
        _sheet.AddField({SlotFieldNames[i], [this, slot] { return FindCostumeNames(slot); },
                         [this, slot] { return SlotField(slot); },
                         [this, slot](const std::string& value) { SlotField(slot) = value; return true; },
                         [this] { OnCostumeChange(); }});
    }
    _sheet.AddField({"Animation", [this] { return GetAnimationNames(); }, [this] { return Animation; },
                     [this](const std::string& value) { Animation = value; return true; }, [this] { OnAnimationChange(); }});
}

// Returns a reference, so one switch serves reading and writing. FACE_DOWN has no case of its own:
// any slot not listed lands on FaceDown, so a new slot needs its own case.
std::string& CostumePreviewEditor::SlotField(COSTUME_EQUIP_TYPE slot) {
    switch (slot) {
        case COSTUME_EQUIP_TYPE::BODY: return Body;
        case COSTUME_EQUIP_TYPE::ONE_HAND: return OneHand;
        case COSTUME_EQUIP_TYPE::SUB_HAND: return SubHand;
        case COSTUME_EQUIP_TYPE::TWO_HAND: return TwoHand;
        case COSTUME_EQUIP_TYPE::HEAD: return Head;
        case COSTUME_EQUIP_TYPE::CHEST: return Chest;
        case COSTUME_EQUIP_TYPE::CAPE: return Cape;
        case COSTUME_EQUIP_TYPE::HAIR: return Hair;
        case COSTUME_EQUIP_TYPE::MAKEUP: return Makeup;
        case COSTUME_EQUIP_TYPE::FACE_UP: return FaceUp;
        default: return FaceDown;
    }
}

Entity* CostumePreviewEditor::Character() const {
    // The world owns the entity: a pooled entity reused for something else no longer counts as the character.
    if (!_entity || GM::IsNull() || !GM::GetWorld()) return nullptr;
    Entity* live = GM::FindEntity(_entityGuid);
    // The stored pointer is only compared; the generation is read through the entity the world
    // returned, and a mismatch means the object was reused.
    return live == _entity && live->Generation() == _entityGeneration ? live : nullptr;
}

void CostumePreviewEditor::OnUpdate() {
    // `_entity` stays set even after the character is gone, so a second one is not made. While
    // creation returns null it stays unset and the next update tries again.
    if (_entity || GM::IsNull() || !GM::GetWorld() || GM::IsLockedWorld()) return;
    EcsContexts* contexts = GM::GetContexts();
    if (!contexts) return;
    Entity* made = contexts->Player().CreateCostumeScenePlayer(Extensions::ToActorId(Job), 0);
    if (!made) return;
    if (auto* transform = made->GetComponent<TransformComponent>()) transform->SetPosition(0, 0);
    _entity = made;
    _entityGuid = made->Guid();
    _entityGeneration = made->Generation();
}

const VisualCostumeTable* CostumePreviewEditor::GetCostumeTable() {
    // Only a non-null table is kept, so a call made before the registry exists does not block
    // later ones.
    if (!_costumeTable && !TableManager::IsNull()) _costumeTable = TableManager::Instance().VisualCostumeTableData();
    return _costumeTable;
}

std::vector<std::string> CostumePreviewEditor::FindCostumeNames(COSTUME_EQUIP_TYPE equipType) {
    std::vector<std::string> names;
    if (!Playing()) return names;
    const VisualCostumeTable* table = GetCostumeTable();
    if (!table) return names;
    // Added once a table is found, so an equip type without rows still offers this one choice,
    // while a missing table offers none.
    names.emplace_back("NONE");
    for (const auto& row : table->Infos)
        if (row.EquipType == equipType) names.push_back(row.Name);
    return names;
}

std::vector<std::string> CostumePreviewEditor::GetAnimationNames() const {
    std::vector<std::string> names;
    if (!Playing()) return names;
    const SkeletonController* skeleton = SkeletonOf(Character());
    if (!skeleton || !skeleton->GetSkeletonData()) return names;
    for (const auto& animation : skeleton->GetSkeletonData()->Animations()) names.push_back(animation->Name());
    return names;
}

// The early returns leave `_initialized` unset, so reading is retried until a character exists.
// After that the fields are not read again, which keeps later edits from being overwritten.
void CostumePreviewEditor::OnInspectorGUI() {
    if (!Playing() || _initialized || GM::IsNull()) return;
    Entity* character = Character();
    if (!character) return;
    const auto* costume = character->GetComponent<VisualCostumeComponent>();
    for (COSTUME_EQUIP_TYPE slot : SlotOrder) {
        // A slot with nothing worn, or a character without the costume component, clears the
        // field.
        std::string worn;
        if (costume) {
            const auto found = costume->CostumeDatas.find(slot);
            if (found != costume->CostumeDatas.end() && found->second) worn = found->second->Name;
        }
        SlotField(slot) = worn;
    }
    _initialized = true;
}

void CostumePreviewEditor::OnCostumeChange() {
    Entity* character = Character();
    auto* costume = character ? character->GetComponent<VisualCostumeComponent>() : nullptr;
    if (!costume) return;
    // Changing Head alone still equips all eleven slots again; the costume is applied once, after
    // the last of them.
    for (COSTUME_EQUIP_TYPE slot : SlotOrder) costume->EquipCostume(SlotField(slot), slot);
    costume->ApplyCostume();
}

void CostumePreviewEditor::OnAnimationChange() {
    if (!Playing() || GM::IsNull()) return;
    // The character is the world's first entity, id 0.
    if (SkeletonController* skeleton = SkeletonOf(GM::FindEntity(0))) skeleton->PlayAnimation(Animation, true, 0);
}

// The inventory kinds: what each lists, how it marks and stacks entries, its tabs and its selection.
#include "screens/inventory/UiInventoryWindows.h"

#include <algorithm>
#include <string>

#include "data/extensions/Extensions.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventorySortHandler.h"
#include "player/inventory/InventoryUtil.h"
#include "player/store/BagEntry.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "screens/inventory/UiInventoryGridCellController.h"

namespace {

// Compares with ==, so for the pointer lists below an entry matches by address: two bag entries
// with equal contents still count as different ones.
template <class List, class T>
bool Holds(const List& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A null handler means no filtering, so the kinds can call this whether or not a sort handler has
// been set.
bool Filtered(const InventorySortHandler* handler, const InventorySlotData& slot) {
    return handler && InventoryUtil::IsFiltered(*handler, slot);
}

/// The entries of every equip slot, empty slots included, in slot order.
std::vector<const NetBagData*> AllEquipSlots() {
    const auto& slots = UserManager::Instance().EquipDatas;
    return {slots.begin(), slots.end()};
}

/// Finds the first earlier slot of kind S that takes `entry` onto its stack.
template <class S>
S* FindStack(const std::vector<InventorySlotData*>& slots, const NetBagData& entry, INVENTORY_SLOT_TYPE type) {
    // The list can mix slot kinds, so the type test has to come before the cast. The slot's own
    // Equals then decides whether the entry may share its stack.
    for (InventorySlotData* slot : slots)
        if (slot->SlotType == type && static_cast<S*>(slot)->Equals(entry)) return static_cast<S*>(slot);
    return nullptr;
}

/// The fields every kind gives a new equipment slot; the kinds add what differs.
EquipmentInventorySlotData& FillEquipmentSlot(EquipmentInventorySlotData& slot, const NetBagData& entry,
                                              const EquipmentTable::EquipmentData& row, bool equipped, bool isNew) {
    slot.SetCategoryType(Extensions::ToEQUIP_CATEGORY_TYPE(row.equip_type));
    slot.SetNetBagData(entry);
    slot.SetEquiped(equipped);
    // Mastery is looked up in the player's data by table id, so entries with the same attr_idx get
    // the same level.
    slot.SetMasteryLevel(UserManager::Instance().FindMasteryLevel(entry.attr_idx));
    slot.SetMixable(row.mixable == 1);
    slot.SetNewMark(isNew);
    slot.SetGrade(row.grade);
    // Returned so that a caller can chain what differs, such as SetEquipType, which the equipment
    // and bless scroll kinds add.
    return slot;
}

/// The fields every kind gives a new item slot.
ItemInventorySlotData& FillItemSlot(ItemInventorySlotData& slot, const NetBagData& entry, const ItemTable::ItemData& row) {
    slot.SetNetBagData(entry);
    slot.SetTradable(row.tradeable == 1);
    slot.SetItemType(row.item_type);
    return slot;
}

} // namespace

// ---- Equipment ----

void UiInventoryEquipmentWindow::InitializeInventory() {
    UiInventoryBase::InitializeInventory();
    // If the last category was a different one, this call already rebuilds the grid through
    // Refresh. If it was the same, SetInventoryTab returns early, so the explicit build below is
    // still needed.
    SetInventoryTab(0);
    BindGridClick();
    // Has to run before the slots are created, because AddEquipmentEntry reads _equipedEquipments
    // to mark an entry and to keep it out of a stack.
    MarkEquipped();
    CreateInventorySlotData(UserManager::Instance().EquipmentDatas);
    CreateInventorySlot();
}

// Rebuilds the list of worn equipment from the player's equip slots and passes each one to the
// host on the way. The position in EquipDatas is the EQUIP_SLOT_TYPE value, and costume or other
// slots are skipped.
void UiInventoryEquipmentWindow::MarkEquipped() {
    _equipedEquipments.clear();
    IInventoryEquipSlotHost* host = EquipSlotHost();
    const auto& slots = UserManager::Instance().EquipDatas;
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto slot = static_cast<EQUIP_SLOT_TYPE>(i);
        if (!Extensions::IsEquipmentSlot(slot)) continue;
        _equipedEquipments.push_back(slots[i]);
        // The host gets the original slot index, not the position in _equipedEquipments, which
        // shifts as soon as a slot is skipped.
        if (host) host->SetCharacterEquipmentSlot(slots[i], static_cast<int>(i));
    }
}

// Old slots are released first, because AddEquipmentEntry stacks onto whatever _inventorySlotDatas
// holds and would otherwise count entries twice. Bag order matters too: the first entry of a stack
// opens the slot that later ones join.
void UiInventoryEquipmentWindow::CreateInventorySlotData(const BagList& list) {
    ReleaseSlotDatas();
    for (const auto& entry : list) AddEquipmentEntry(*entry);
}

// Turns one bag entry into a slot or adds it to an existing stack. Entries without valid table
// data or an equipment row are left out silently.
void UiInventoryEquipmentWindow::AddEquipmentEntry(const NetBagData& entry) {
    if (!Extensions::IsVaildTableData(&entry)) return;
    const auto* row = TableUtil::FindEquipmentTableData(entry.attr_idx);
    if (!row) return;
    UserManager& user = UserManager::Instance();
    const bool equipped = Holds(_equipedEquipments, &entry);
    const bool selected = Holds(_selectSlotDatas, &entry);
    const bool isNew = user.IsNewBagData(entry);
    // Equipped, selected and new entries skip the stack search and get a slot of their own. With
    // three stackable entries A, B and C where B is equipped, A opens a slot, B opens a second
    // one, and C can still join A.
    if (!equipped && !selected && !isNew)
        if (auto* stack = FindStack<EquipmentInventorySlotData>(_inventorySlotDatas, entry, INVENTORY_SLOT_TYPE::EQUIPMENT)) {
            stack->AddEquipment(entry);
            return;
        }
    auto* slot = TakeSlotData<EquipmentInventorySlotData>();
    FillEquipmentSlot(*slot, entry, *row, equipped, isNew).SetEquipType(row->equip_type);
    slot->SetSelect(selected);
    // The filter judges the filled slot, so this must follow the setters above. The result is
    // stored in the slot, and a changed filter needs a rebuild to take effect here.
    slot->SetFitlered(Filtered(_sortHandler, *slot));
    AppendSlotData(slot);
}

// Checks the kind first, which makes the cast below valid, then the tab's category, and leaves the
// remaining rules to the base.
bool UiInventoryEquipmentWindow::IsDisplay(const InventorySlotData& slot) const {
    if (slot.SlotType != INVENTORY_SLOT_TYPE::EQUIPMENT) return false;
    const auto category = static_cast<const EquipmentInventorySlotData&>(slot).EquipCategoryType;
    if (_currentEquipCatetory != EQUIP_CATEGORY_TYPE::ALL && category != _currentEquipCatetory) return false;
    return UiInventoryBase::IsDisplay(slot);
}

// The tab index is cast straight to EQUIP_CATEGORY_TYPE, so the order of the tabs must follow the
// enum's values.
void UiInventoryEquipmentWindow::SetInventoryTab(int index) {
    UiInventoryBase::SetInventoryTab(index);
    const auto category = static_cast<EQUIP_CATEGORY_TYPE>(index);
    // Choosing the current tab again keeps the existing slots. This must not turn into a call to
    // InitializeInventory, which itself calls SetInventoryTab.
    if (category == _currentEquipCatetory) return;
    _currentEquipCatetory = category;
    Refresh();
}

void UiInventoryEquipmentWindow::Refresh() {
    MarkEquipped();
    CreateInventorySlotData(UserManager::Instance().EquipmentDatas);
    CreateInventorySlot();
}

// Splits one entry off the tapped stack without rebuilding the grid. From a stack of three, two
// entries stay and the third gets a new selected slot; from a stack of one, the old slot goes and
// a selected one replaces it.
void UiInventoryEquipmentWindow::AddSelectSlot(InventorySlotData* slotData) {
    if (!slotData || slotData->SlotType != INVENTORY_SLOT_TYPE::EQUIPMENT) return;
    auto* stack = static_cast<EquipmentInventorySlotData*>(slotData);
    if (stack->EquipmentDatas.empty()) return;
    const NetBagData* first = stack->EquipmentDatas.front();
    // Recorded before AddEquipmentEntry runs, since that method looks the entry up here. Without
    // it the entry would go back onto the stack it came from.
    _selectSlotDatas.push_back(first);
    stack->EquipmentDatas.erase(stack->EquipmentDatas.begin());
    // Drops a slot that has just lost its last entry. The stack pointer must not be used after
    // this line; first is still usable because it points to the bag entry and not into the slot.
    if (stack->EquipmentDatas.empty()) RemoveSlotData(stack);
    AddEquipmentEntry(*first);
}

void UiInventoryEquipmentWindow::RemoveSelectSlot(const NetBagData* slotData) {
    if (!slotData) return;
    // The entry may have no slot at the moment; its selection is dropped all the same.
    if (InventorySlotData* slot = FindInventorySlot(*slotData)) RemoveSlotData(slot);
    std::erase(_selectSlotDatas, slotData);
}

// ---- Costume ----

void UiInventoryCostumeWindow::SetParent(UiBaseWindow* host) {
    UiInventoryBase::SetParent(host);
    // SetInventoryTab runs InitializeInventory for this kind, so docking already builds the grid
    // here. The base has to know the host first, because MarkEquipped reports to it.
    SetInventoryTab(0);
}

void UiInventoryCostumeWindow::InitializeInventory() {
    UiInventoryBase::InitializeInventory();
    // Keeps the address of the player's list, not a copy, so later rebuilds read its current
    // contents. The flag holds until Quit clears it.
    if (!_isInitBag) {
        _costumeData = &UserManager::Instance().CostumeDatas;
        _isInitBag = true;
    }
    MarkEquipped();
    BindGridClick();
    CreateInventorySlotData();
    CreateInventorySlot();
}

// Same walk as for equipment, but it picks the costume slots. Both the host and the list also
// receive empty slots; a null in the list matches no bag entry.
void UiInventoryCostumeWindow::MarkEquipped() {
    _equipedEquipments.clear();
    IInventoryEquipSlotHost* host = EquipSlotHost();
    const auto& slots = UserManager::Instance().EquipDatas;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!Extensions::IsCostumeSlot(static_cast<EQUIP_SLOT_TYPE>(i))) continue;
        if (host) host->SetCharacterEquipmentSlot(slots[i], static_cast<int>(i));
        _equipedEquipments.push_back(slots[i]);
    }
}

// Matches by serial code and Extensions::Compare instead of by address, so an entry is still
// recognised as selected when the bag holds it in a different object than the one that was picked.
bool UiInventoryCostumeWindow::IsSelectedEntry(const NetBagData& entry) const {
    return std::any_of(_selectSlotDatas.begin(), _selectSlotDatas.end(), [&](const NetBagData* selected) {
        return selected && selected->serial_code == entry.serial_code && Extensions::Compare(*selected, entry);
    });
}

void UiInventoryCostumeWindow::CreateInventorySlotData() {
    ReleaseSlotDatas();
    // The list is null before the first build of a docking and again after Quit; the slots are
    // then released and none are created.
    if (!_costumeData) return;
    for (const auto& entry : *_costumeData) AddCostumeEntry(*entry);
}

void UiInventoryCostumeWindow::AddCostumeEntry(const NetBagData& entry) {
    if (!Extensions::IsVaildTableData(&entry)) return;
    const auto* row = TableUtil::FindCostumeTableData(entry.attr_idx);
    if (!row) return;
    const bool equipped = Holds(_equipedEquipments, &entry);
    const bool selected = IsSelectedEntry(entry);
    const bool isNew = UserManager::Instance().IsNewBagData(entry);
    if (!equipped && !selected && !isNew)
        if (auto* stack = FindStack<CostumeInventorySlotData>(_inventorySlotDatas, entry, INVENTORY_SLOT_TYPE::COSTUME)) {
            stack->AddEquipment(entry);
            return;
        }
    const auto category = Extensions::ToCOSTUME_CATEGORY_TYPE(row->equip_type);
    // The tab is applied while building, before a slot is taken, so costumes of other categories
    // have no slot at all. Changing the category therefore calls for a rebuild, not just a new
    // display pass.
    if (_currentEquipCatetory != COSTUME_CATEGORY_TYPE::ALL && category != _currentEquipCatetory) return;
    auto* slot = TakeSlotData<CostumeInventorySlotData>();
    slot->SetNetBagData(entry);
    slot->SetMixable(row->mixable == 1);
    slot->SetEquiped(equipped);
    slot->SetCategoryType(category);
    slot->SetGrade(row->grade);
    slot->SetSelect(selected);
    slot->SetFitlered(Filtered(_sortHandler, *slot));
    slot->SetNewMark(isNew);
    AppendSlotData(slot);
}

bool UiInventoryCostumeWindow::IsDisplay(const InventorySlotData& slot) const {
    if (slot.SlotType != INVENTORY_SLOT_TYPE::COSTUME) return false;
    const auto category = static_cast<const CostumeInventorySlotData&>(slot).EquipCategoryType;
    if (_currentEquipCatetory != COSTUME_CATEGORY_TYPE::ALL && category != _currentEquipCatetory) return false;
    return UiInventoryBase::IsDisplay(slot);
}

void UiInventoryCostumeWindow::SetInventoryTab(int index) {
    UiInventoryBase::SetInventoryTab(index);
    // Set before the rebuild because AddCostumeEntry reads it. InitializeInventory must not call
    // SetInventoryTab in this kind, or the two would call each other without end.
    _currentEquipCatetory = static_cast<COSTUME_CATEGORY_TYPE>(index);
    InitializeInventory();
}

void UiInventoryCostumeWindow::Refresh() {
    MarkEquipped();
    CreateInventorySlotData();
    CreateInventorySlot();
}

// Selects the first entry of the tapped stack and rebuilds. The rebuild finds it in the selection
// and gives it its own slot, so the stack shrinks without being edited here.
void UiInventoryCostumeWindow::AddSelectSlot(InventorySlotData* slotData) {
    if (!slotData || slotData->SlotType != INVENTORY_SLOT_TYPE::COSTUME) return;
    const auto& stack = static_cast<CostumeInventorySlotData*>(slotData)->CostumeDatas;
    if (stack.empty()) return;
    // Must come before Refresh, which releases the slots and with them the list that stack refers
    // to.
    _selectSlotDatas.push_back(stack.front());
    Refresh();
}

void UiInventoryCostumeWindow::RemoveSelectSlot(const NetBagData* data) {
    if (!data) return;
    std::erase(_selectSlotDatas, data);
    Refresh();
}

void UiInventoryCostumeWindow::Quit() {
    UiInventoryBase::Quit();
    // Unbinds the click callback so that the grid no longer calls into this window once it has
    // quit; the grid itself may be absent.
    if (UiInventoryGridCellController* grid = Grid()) grid->EventOnClick = nullptr;
    ReleaseSlotDatas();
    // Lets the next InitializeInventory fetch the costume list again.
    _isInitBag = false;
    _costumeData = nullptr;
}

// ---- Skill ----

void UiInventorySkillWindow::SetParent(UiBaseWindow* host) {
    UiInventoryBase::SetParent(host);
    // Calls Refresh, not InitializeInventory, so the grid is built from whatever _skillData holds
    // now. That list is filled by CollectSkills when InitializeInventory runs.
    SetInventoryTab(0);
}

void UiInventorySkillWindow::InitializeInventory() {
    UiInventoryBase::InitializeInventory();
    BindGridClick();
    CollectSkills();
    Refresh();
}

// Picks the rows of the player's job in table order. Without player data the list stays empty, and
// so does the grid.
void UiInventorySkillWindow::CollectSkills() {
    _skillData.clear();
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    if (!player) return;
    const auto job = static_cast<JOB_TYPE>(player->job);
    for (const auto& row : TableManager::Instance().PlayerSkillTableData()->Infos) {
        if (row.job != job) continue;
        // A skill id with no row in the skill table is logged and skipped; the rest of the job's
        // skills are still listed.
        if (!TableUtil::FindSkillTableData(row.skill_idx)) {
            engine::Log::Error(std::to_string(row.skill_idx) + "// is not found in skilLTable");
            continue;
        }
        _skillData.push_back({row.skill_idx, row.job_grade});
    }
}

// Indexes the player's equipped and learned skills by table id for CreateInventorySlotData. The
// maps hold plain pointers to the player's records, which is why Refresh reads them anew before
// each build.
void UiInventorySkillWindow::ReadSkillState() {
    UserManager& user = UserManager::Instance();
    _activeSKillMappingIndex.clear();
    // Null when the host has no skill slots to show; the maps are filled either way.
    auto* skillHost = dynamic_cast<IInventorySkillSlotHost*>(ParentWindow());
    for (size_t i = 0; i < user.ActiveSkillData.size(); ++i) {
        const NetSkillData* skill = user.ActiveSkillData[i];
        if (!skill) continue;
        if (skillHost) skillHost->SetCharacterSkillSlot(skill, static_cast<int>(i));
        // emplace keeps the first record for an id. If skill 5 sits in slots 0 and 3, the host is
        // told about both, the map keeps the record from slot 0, and the second one is logged.
        if (!_activeSKillMappingIndex.emplace(skill->attr_idx, skill).second) engine::Log::Error("중복 착용중.");
    }
    _learnedSKillMappingIndex.clear();
    for (const auto& skill : user.SkillDatas)
        if (skill) _learnedSKillMappingIndex[skill->attr_idx] = skill.get();
}

// Joins each job skill with its acquire row and, if learned, the player's record. Nothing stacks
// here: one skill gives one slot.
void UiInventorySkillWindow::CreateInventorySlotData() {
    ReleaseSlotDatas();
    const auto* acquire = TableManager::Instance().SkillAcquireTableData();
    for (const InventorySkillData& skill : _skillData) {
        const auto* row = acquire->TryFindData(skill.SkillIdx);
        // Without an acquire row there is no required level to show, so the skill is logged and
        // left out.
        if (!row) {
            engine::Log::Error("skill Acquire Table not Found IDx //" + std::to_string(skill.SkillIdx));
            continue;
        }
        const auto learned = _learnedSKillMappingIndex.find(skill.SkillIdx);
        // Null means not learned yet. The skill still gets a slot, marked as not acquired and at
        // level 0.
        const NetSkillData* record = learned == _learnedSKillMappingIndex.end() ? nullptr : learned->second;
        auto* slot = TakeSlotData<SkillInventorySlotData>();
        slot->SetSkillData(record);
        slot->SetAcquired(record != nullptr);
        slot->SetRequireLevel(row->require_level);
        slot->SetJobGrade(skill.JobGrade);
        slot->SetEquiped(_activeSKillMappingIndex.contains(skill.SkillIdx));
        slot->SetIdx(skill.SkillIdx);
        slot->SetLevel(record ? record->level : 0);
        slot->SetGrade(0);
        slot->SetNewMark(false);
        slot->SetFitlered(Filtered(_sortHandler, *slot));
        AppendSlotData(slot);
    }
}

bool UiInventorySkillWindow::IsDisplay(const InventorySlotData& slot) const {
    if (slot.SlotType != INVENTORY_SLOT_TYPE::SKILL) return false;
    // Category 0 lets each job grade through; any other value must equal the slot's grade. On tab
    // 2, a skill with JobGrade 2 passes and one with JobGrade 1 does not.
    if (_currentJobCategory != 0 && static_cast<const SkillInventorySlotData&>(slot).JobGrade != _currentJobCategory)
        return false;
    return UiInventoryBase::IsDisplay(slot);
}

void UiInventorySkillWindow::SetInventoryTab(int index) {
    UiInventoryBase::SetInventoryTab(index);
    _currentJobCategory = index;
    Refresh();
}

void UiInventorySkillWindow::Refresh() {
    // Goes first, because the slots take their learned and equipped state from the maps it fills.
    ReadSkillState();
    CreateInventorySlotData();
    CreateInventorySlot();
}

void UiInventorySkillWindow::RefreshWindow() {
    UiInventoryBase::RefreshWindow();
    // Picks up newly learned or equipped skills but keeps the collected skill list. A change of
    // job needs InitializeInventory.
    Refresh();
}

// ---- Bless scroll ----

void UiInventoryBlessScrollWindow::SetParent(UiBaseWindow* host) {
    UiInventoryBase::SetParent(host);
    SetInventoryTab(0);
}

void UiInventoryBlessScrollWindow::InitializeInventory() {
    UiInventoryBase::InitializeInventory();
    UserManager& user = UserManager::Instance();
    // Covers the whole set of equip slots without sorting them by kind, and unlike MarkEquipped it
    // reports nothing to the host.
    _equipedEquipments = AllEquipSlots();
    // Gathers equipment first and items second, as plain pointers into the player's bags. They are
    // collected again on each build, so an entry removed from a bag is not carried over.
    _bagData.clear();
    for (const auto& entry : user.EquipmentDatas) _bagData.push_back(entry.get());
    for (const auto& entry : user.ItemDatas) _bagData.push_back(entry.get());
    BindGridClick();
    // Must come before the loop, since AddEntry stacks onto the slots already in the list.
    ReleaseSlotDatas();
    for (const NetBagData* entry : _bagData) AddEntry(*entry);
    CreateInventorySlot();
}

void UiInventoryBlessScrollWindow::AddEntry(const NetBagData& entry) {
    if (!Extensions::IsVaildTableData(&entry)) return;
    UserManager& user = UserManager::Instance();
    const bool equipped = Holds(_equipedEquipments, &entry);
    const bool selected = Holds(_selectSlotDatas, &entry);
    const bool isNew = user.IsNewBagData(entry);
    const auto bag = static_cast<BAG_TYPE>(entry.type);
    // Both slot kinds share one list, so this single pass tests each slot against its own type and
    // stops at the first that accepts the entry.
    if (!equipped && !selected && !isNew) {
        for (InventorySlotData* slot : _inventorySlotDatas) {
            if (slot->SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT &&
                static_cast<EquipmentInventorySlotData*>(slot)->Equals(entry)) {
                static_cast<EquipmentInventorySlotData*>(slot)->AddEquipment(entry);
                return;
            }
            if (slot->SlotType == INVENTORY_SLOT_TYPE::ITEM && static_cast<ItemInventorySlotData*>(slot)->Equals(entry)) {
                static_cast<ItemInventorySlotData*>(slot)->AddItem(entry);
                return;
            }
        }
    }
    // The entry's bag type decides which table describes it and which slot kind it gets. Other bag
    // types add nothing.
    if (bag == BAG_TYPE::EQUIPMENT) {
        const auto* row = TableUtil::FindEquipmentTableData(entry.attr_idx);
        if (!row) return;
        auto* slot = TakeSlotData<EquipmentInventorySlotData>();
        FillEquipmentSlot(*slot, entry, *row, equipped, isNew).SetEquipType(row->equip_type);
        slot->SetSelect(selected);
        // This kind does not apply the grade filter, so both branches store a fixed false.
        slot->SetFitlered(false);
        AppendSlotData(slot);
    } else if (bag == BAG_TYPE::ITEM) {
        const auto* row = TableUtil::FindItemTableData(entry.attr_idx);
        if (!row) return;
        auto* slot = TakeSlotData<ItemInventorySlotData>();
        FillItemSlot(*slot, entry, *row);
        slot->SetSelect(selected);
        // A new item is still kept out of stacks above, but its slot carries no new mark in this
        // kind.
        slot->SetNewMark(false);
        slot->SetFitlered(false);
        AppendSlotData(slot);
    }
}

// Slots exist for both tabs at once, and the tab is applied here. An item that is not a bless
// scroll has a slot too, but it fails the type test on the bless tab and the tab test on the
// equipment tab.
bool UiInventoryBlessScrollWindow::IsDisplay(const InventorySlotData& slot) const {
    if (slot.SlotType == INVENTORY_SLOT_TYPE::ITEM) {
        if (_currentEquipCatetory != TAB_TYPE::BLESS) return false;
        const auto* row = TableUtil::FindItemTableData(slot.Idx);
        if (!row || row->item_type != ITEM_TYPE::BLESS_SCROLL) return false;
    } else if (slot.SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT) {
        if (_currentEquipCatetory != TAB_TYPE::EQUIPMENT) return false;
    } else {
        return false;
    }
    return UiInventoryBase::IsDisplay(slot);
}

void UiInventoryBlessScrollWindow::SetInventoryTab(int index) {
    UiInventoryBase::SetInventoryTab(index);
    // Must precede InitializeInventory, so that the rebuilt grid is shown for the new tab.
    _currentEquipCatetory = static_cast<TAB_TYPE>(index);
    InitializeInventory();
}

void UiInventoryBlessScrollWindow::AddSelectSlot(const NetBagData* slotData) {
    if (!slotData) return;
    _selectSlotDatas.push_back(slotData);
    Refresh();
}

// Finds the first entry of the tapped stack and hands it to the other overload. An empty stack or
// another slot kind leaves the selection as it is.
void UiInventoryBlessScrollWindow::AddSelectSlot(InventorySlotData* slotData) {
    if (!slotData) return;
    const NetBagData* first = nullptr;
    if (slotData->SlotType == INVENTORY_SLOT_TYPE::ITEM) {
        const auto& stack = static_cast<ItemInventorySlotData*>(slotData)->ItemDatas;
        if (!stack.empty()) first = stack.front();
    } else if (slotData->SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT) {
        const auto& stack = static_cast<EquipmentInventorySlotData*>(slotData)->EquipmentDatas;
        if (!stack.empty()) first = stack.front();
    }
    if (first) AddSelectSlot(first);
}

void UiInventoryBlessScrollWindow::RemoveSelectSlot(const NetBagData* slotData) {
    if (!slotData) return;
    // Removes each occurrence, so an entry that was added twice is fully deselected by one call.
    std::erase(_selectSlotDatas, slotData);
    Refresh();
}

void UiInventoryBlessScrollWindow::Quit() {
    UiInventoryBase::Quit();
    _bagData.clear();
}

// ---- United ----

void UiInventoryUniteWindow::SetParent(UiBaseWindow* host) {
    UiInventoryBase::SetParent(host);
    // Also builds the grid, since SetInventoryTab runs InitializeInventory.
    SetInventoryTab(static_cast<int>(UNITE_CATEGORY_TYPE::ALL));
}

void UiInventoryUniteWindow::InitializeInventory() {
    UiInventoryBase::InitializeInventory();
    UserManager& user = UserManager::Instance();
    _equipedEquipments = AllEquipSlots();
    _bagData.clear();
    // Slots are created in this order: costumes, equipment, then items.
    for (const auto& entry : user.CostumeDatas) _bagData.push_back(entry.get());
    for (const auto& entry : user.EquipmentDatas) _bagData.push_back(entry.get());
    for (const auto& entry : user.ItemDatas) _bagData.push_back(entry.get());
    BindGridClick();
    ReleaseSlotDatas();
    for (const NetBagData* entry : _bagData) AddEntry(*entry);
    CreateInventorySlot();
}

// Stacks the entry or opens a slot of the kind its bag type names, much like the bless scroll
// version, but with costumes added and with the filter and new marks applied to the three kinds.
void UiInventoryUniteWindow::AddEntry(const NetBagData& entry) {
    if (!Extensions::IsVaildTableData(&entry)) return;
    UserManager& user = UserManager::Instance();
    const bool equipped = Holds(_equipedEquipments, &entry);
    const bool selected = Holds(_selectSlotDatas, &entry);
    const bool isNew = user.IsNewBagData(entry);
    if (!equipped && !selected && !isNew) {
        for (InventorySlotData* slot : _inventorySlotDatas) {
            bool stacked = false;
            if (slot->SlotType == INVENTORY_SLOT_TYPE::COSTUME && static_cast<CostumeInventorySlotData*>(slot)->Equals(entry)) {
                static_cast<CostumeInventorySlotData*>(slot)->AddEquipment(entry);
                stacked = true;
            } else if (slot->SlotType == INVENTORY_SLOT_TYPE::EQUIPMENT &&
                       static_cast<EquipmentInventorySlotData*>(slot)->Equals(entry)) {
                static_cast<EquipmentInventorySlotData*>(slot)->AddEquipment(entry);
                stacked = true;
            } else if (slot->SlotType == INVENTORY_SLOT_TYPE::ITEM && static_cast<ItemInventorySlotData*>(slot)->Equals(entry)) {
                static_cast<ItemInventorySlotData*>(slot)->AddItem(entry);
                stacked = true;
            }
            // Leaves at the first slot that took the entry; going on could add it to a second
            // stack.
            if (stacked) return;
        }
    }
    switch (static_cast<BAG_TYPE>(entry.type)) {
    case BAG_TYPE::EQUIPMENT: {
        const auto* row = TableUtil::FindEquipmentTableData(entry.attr_idx);
        if (!row) return;
        auto* slot = TakeSlotData<EquipmentInventorySlotData>();
        // No equip type here: equal weights in the united grid are not ordered by equip slot.
        FillEquipmentSlot(*slot, entry, *row, equipped, isNew);
        slot->SetFitlered(Filtered(_sortHandler, *slot));
        AppendSlotData(slot);
        break;
    }
    case BAG_TYPE::COSTUME: {
        const auto* row = TableUtil::FindCostumeTableData(entry.attr_idx);
        if (!row) return;
        auto* slot = TakeSlotData<CostumeInventorySlotData>();
        slot->SetNetBagData(entry);
        slot->SetMixable(row->mixable == 1);
        slot->SetEquiped(equipped);
        slot->SetCategoryType(Extensions::ToCOSTUME_CATEGORY_TYPE(row->equip_type));
        slot->SetGrade(row->grade);
        slot->SetNewMark(isNew);
        slot->SetFitlered(Filtered(_sortHandler, *slot));
        AppendSlotData(slot);
        break;
    }
    case BAG_TYPE::ITEM: {
        const auto* row = TableUtil::FindItemTableData(entry.attr_idx);
        if (!row) return;
        auto* slot = TakeSlotData<ItemInventorySlotData>();
        FillItemSlot(*slot, entry, *row).SetNewMark(isNew);
        slot->SetFitlered(Filtered(_sortHandler, *slot));
        AppendSlotData(slot);
        break;
    }
    // Entries of other bag types get no slot.
    default: break;
    }
}

bool UiInventoryUniteWindow::IsDisplay(const InventorySlotData& slot) const {
    switch (_currentEquipCatetory) {
    // On the ALL tab each slot is shown without asking the base; the other tabs check the slot
    // kind and then the base's rule as well.
    case UNITE_CATEGORY_TYPE::ALL: return true;
    case UNITE_CATEGORY_TYPE::EQUIPMENT:
        if (slot.SlotType != INVENTORY_SLOT_TYPE::EQUIPMENT) return false;
        break;
    case UNITE_CATEGORY_TYPE::COSTUME:
        if (slot.SlotType != INVENTORY_SLOT_TYPE::COSTUME) return false;
        break;
    case UNITE_CATEGORY_TYPE::ITEM:
        if (slot.SlotType != INVENTORY_SLOT_TYPE::ITEM) return false;
        break;
    }
    return UiInventoryBase::IsDisplay(slot);
}

void UiInventoryUniteWindow::SetInventoryTab(int index) {
    UiInventoryBase::SetInventoryTab(index);
    _currentEquipCatetory = static_cast<UNITE_CATEGORY_TYPE>(index);
    InitializeInventory();
}

void UiInventoryUniteWindow::Quit() {
    UiInventoryBase::Quit();
    // Drops the pointers into the player's bags; the next InitializeInventory collects them again.
    _bagData.clear();
}

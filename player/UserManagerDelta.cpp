// UserManager deltas: the inserted, updated and deleted objects of server replies, and serial codes for entries the
// client made itself, each bag entry handed to its bag.
#include "engine/base/Log.h"
#include "player/UserManager.h"
#include "player/store/BagEntry.h"

namespace {

// The cast tests the object's real class, so null or an object of another class gives null and
// callers can pass list entries straight in.
const NetBagData* AsBag(const NetData* d) { return d ? dynamic_cast<const NetBagData*>(d) : nullptr; }

std::string KindName(NET_DATA_TYPE type) {
    // The kinds the store meets in delta lists; others by number.
    switch (type) {
    case NET_DATA_TYPE::BAG: return "BAG";
    case NET_DATA_TYPE::PENDING_BAG: return "PENDING_BAG";
    case NET_DATA_TYPE::BENEFIT: return "BENEFIT";
    case NET_DATA_TYPE::ITEM_ASSEMBLE: return "ITEM_ASSEMBLE";
    case NET_DATA_TYPE::MAILBOX: return "MAILBOX";
    case NET_DATA_TYPE::MASTERY: return "MASTERY";
    case NET_DATA_TYPE::SKILL: return "SKILL";
    case NET_DATA_TYPE::PLAYER: return "PLAYER";
    // A kind without a name here still shows up in the log, as its number.
    default: return std::to_string(static_cast<int32_t>(type));
    }
}

} // namespace

// Goes by class alone without reading _type, and drops whatever is not a bag entry without a log
// line.
void UserManager::InsertedObjects(const std::vector<std::unique_ptr<NetData>>& list) {
    for (const auto& d : list)
        if (const NetBagData* bag = AsBag(d.get())) AddBagData(*bag);
}

// An entry needs both the BAG tag and the bag class to reach AddBagData. Null entries are skipped
// quietly and anything else is logged.
void UserManager::InsertObjects(const std::vector<std::unique_ptr<NetData>>& list) {
    for (const auto& d : list) {
        if (!d) continue;
        if (d->_type == NET_DATA_TYPE::BAG && AsBag(d.get())) AddBagData(*AsBag(d.get()));
        else engine::Log::Error("!~!~update object type : " + KindName(d->_type));
    }
}

// Makes the same double test as InsertObjects, but other kinds pass silently, so a list that mixes
// kinds does not fill the log.
void UserManager::AddInsertedObjects(const std::vector<std::unique_ptr<NetData>>& list) {
    for (const auto& d : list)
        if (d && d->_type == NET_DATA_TYPE::BAG && AsBag(d.get())) AddBagData(*AsBag(d.get()));
}

void UserManager::UpdatedObjects(const std::vector<std::unique_ptr<NetData>>& list) {
    for (const auto& d : list) {
        if (!d) continue;
        if (d->_type == NET_DATA_TYPE::BAG && AsBag(d.get())) UpdateBagData(*AsBag(d.get()));
        else engine::Log::Error("!~!~update object type : " + KindName(d->_type));
    }
}

void UserManager::DeleateObjects(const std::vector<std::unique_ptr<NetData>>& list) {
    for (const auto& d : list) {
        if (!d) continue;
        if (d->_type == NET_DATA_TYPE::BAG && AsBag(d.get())) RemoveBagData(*AsBag(d.get()));
        else engine::Log::Error("!~!~deletge object type : " + KindName(d->_type));
    }
}

void UserManager::ModifyInsertedObjects(const std::vector<std::unique_ptr<NetData>>& list) {
    for (const auto& d : list) {
        if (!d) continue;
        if (d->_type == NET_DATA_TYPE::BAG && AsBag(d.get())) ModifyBagData(*AsBag(d.get()));
        else engine::Log::Error("!~!~inserted object type : " + KindName(d->_type));
    }
}

// Serial code 0 cannot identify a repeat, so such an entry skips the search and goes straight to
// the add method of its type.
void UserManager::AddBagData(const NetBagData& data) {
    // A repeated reply or push names entries the bag already holds: they are brought up to date, never added twice.
    if (data.serial_code != 0) {
        if (BagList* list = BagListOf(static_cast<BAG_TYPE>(data.type)))
            for (const auto& e : *list)
                if (e->serial_code == data.serial_code) {
                    // Copying into the held entry keeps its address. EquipDatas holds plain
                    // pointers to entries, so replacing the object instead would leave a worn slot
                    // pointing at the old one.
                    Extensions::CopyBagData(*e, data);
                    return;
                }
    }
    // Reached by entries without a serial code and by codes the bag does not hold yet. A type
    // outside these four is dropped without a log line.
    switch (static_cast<BAG_TYPE>(data.type)) {
    case BAG_TYPE::ITEM: AddItem(data); break;
    case BAG_TYPE::EQUIPMENT: AddEquipment(data); break;
    case BAG_TYPE::COSTUME: AddCostume(data); break;
    case BAG_TYPE::TOKEN: AddToken(data); break;
    default: break;
    }
}

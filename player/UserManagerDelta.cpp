// UserManager deltas: inserted, updated and deleted objects of server replies, serial codes for entries the client
// made itself, and changed player properties.
#include <charconv>

#include "engine/base/Log.h"
#include "player/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"

namespace {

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
    default: return std::to_string(static_cast<int32_t>(type));
    }
}

template <class T>
bool ParseDecimal(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

void UserManager::InsertedObjects(const std::vector<std::unique_ptr<NetData>>& list) {
    for (const auto& d : list)
        if (const NetBagData* bag = AsBag(d.get())) AddBagData(*bag);
}

void UserManager::InsertObjects(const std::vector<std::unique_ptr<NetData>>& list) {
    for (const auto& d : list) {
        if (!d) continue;
        if (d->_type == NET_DATA_TYPE::BAG && AsBag(d.get())) AddBagData(*AsBag(d.get()));
        else engine::Log::Error("!~!~update object type : " + KindName(d->_type));
    }
}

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

void UserManager::AddBagData(const NetBagData& data) {
    // A repeated reply or push names entries the bag already holds: they are brought up to date, never added twice.
    if (data.serial_code != 0) {
        if (BagList* list = BagListOf(static_cast<BAG_TYPE>(data.type)))
            for (const auto& e : *list)
                if (e->serial_code == data.serial_code) {
                    Extensions::CopyBagData(*e, data);
                    return;
                }
    }
    switch (static_cast<BAG_TYPE>(data.type)) {
    case BAG_TYPE::ITEM: AddItem(data); break;
    case BAG_TYPE::EQUIPMENT: AddEquipment(data); break;
    case BAG_TYPE::COSTUME: AddCostume(data); break;
    case BAG_TYPE::TOKEN: AddToken(data); break;
    default: break;
    }
}

void UserManager::UpdateBagData(const NetBagData& data) {
    BagList* list = BagListOf(static_cast<BAG_TYPE>(data.type));
    if (!list) return;
    for (const auto& e : *list) {
        const bool match = data.serial_code != 0 ? e->serial_code == data.serial_code : Extensions::Compare(*e, data);
        if (!match) continue;
        Extensions::CopyBagData(*e, data);
        if (list == &TokenDatas) PlayerNotices::Get().UpdateToken();
        else if (list == &ItemDatas) PlayerNotices::Get().UpdateItem();
        return;
    }
}

void UserManager::RemoveBagData(const NetBagData& data) {
    switch (static_cast<BAG_TYPE>(data.type)) {
    case BAG_TYPE::ITEM: RemoveItem(data); break;
    case BAG_TYPE::EQUIPMENT: RemoveEquipment(data); break;
    case BAG_TYPE::COSTUME: RemoveCostume(data); break;
    case BAG_TYPE::TOKEN: RemoveToken(data); break;
    default: break;
    }
}

void UserManager::ModifyBagData(const NetBagData& data) {
    BagList* list = BagListOf(static_cast<BAG_TYPE>(data.type));
    if (!list) return;
    // A repeated verdict must not hand a serial code already given to a second local entry of equal content.
    for (const auto& e : *list)
        if (data.serial_code != 0 && e->serial_code == data.serial_code) return;
    for (const auto& e : *list)
        if (e->serial_code == 0 && Extensions::Compare(*e, data)) {
            e->serial_code = data.serial_code;
            return;
        }
}

void UserManager::UpdatePlayerProperties(const std::vector<NetIntStringPairInfo>& list) {
    for (const NetIntStringPairInfo& pair : list) UpdatePlayerProperty(static_cast<PLAYER_PROPERTY_TYPE>(pair.first), pair.second);
}

void UserManager::UpdatePlayerProperty(PLAYER_PROPERTY_TYPE type, std::string_view data) {
    NetPlayerData* player = PlayerToChange("property " + std::to_string(static_cast<int32_t>(type)));
    if (!player) return;
    NetPlayerData& p = *player;
    const auto set = [&](auto& field) {
        std::remove_reference_t<decltype(field)> v{};
        if (!ParseDecimal(data, v)) {
            // One bad value from the server costs only its own property; the others of the reply still apply.
            engine::Log::Error("player property " + std::to_string(static_cast<int32_t>(type)) + " is not a number: \"" +
                               std::string(data.substr(0, 32)) + "\"");
            return;
        }
        field = v;
    };
    PlayerNotices& notices = PlayerNotices::Get();
    switch (type) {
    case PLAYER_PROPERTY_TYPE::name:
        p.name = std::string(data);
        notices.UpdateNickname();
        break;
    case PLAYER_PROPERTY_TYPE::guild_name: p.guild_name = std::string(data); break;
    case PLAYER_PROPERTY_TYPE::guild_id: set(p.guild_id); break;
    case PLAYER_PROPERTY_TYPE::guild_mark: set(p.guild_mark); break;
    case PLAYER_PROPERTY_TYPE::level:
        set(p.level);
        notices.UpdateLevel();
        break;
    case PLAYER_PROPERTY_TYPE::diamond:
        set(p.diamond);
        notices.UpdateDiamond();
        break;
    case PLAYER_PROPERTY_TYPE::gold:
        set(p.gold);
        notices.UpdateQuorelGold();
        break;
    case PLAYER_PROPERTY_TYPE::red_gold:
        set(p.red_gold);
        notices.UpdateRedGold();
        break;
    case PLAYER_PROPERTY_TYPE::exp:
        set(p.exp);
        notices.UpdateExp();
        break;
    case PLAYER_PROPERTY_TYPE::stat_point: set(p.stat_point); break;
    case PLAYER_PROPERTY_TYPE::skill_point:
        set(p.skill_point);
        notices.UpdateSkillPoint();
        break;
    default: break;
    }
}

// UserManager rewards, costs and currencies: applying rewards, creating and consuming bag entries, counters.
#include <algorithm>

#include "core/time/TimeManager.h"
#include "player/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/collection/CollectionUtil.h"
#include "player/extensions/ExtensionsStat.h"

int32_t UserManager::ToTradeable(REWARD_EVENT_TYPE e) {
    const auto v = static_cast<int32_t>(e);
    return v >= 0 && v <= static_cast<int32_t>(REWARD_EVENT_TYPE::ITEM_ASSEMBLE) ? 3 : 0;
}

std::vector<Reward> UserManager::SortRewards(const std::vector<Reward>& rewards) {
    std::vector<Reward> out;
    for (const Reward& r : rewards) {
        if (!r.IsMultipleType()) {
            out.push_back(r);
            continue;
        }
        const int32_t add = r.Amount == 0 ? 1 : r.Amount;
        auto it = std::find_if(out.begin(), out.end(), [&](const Reward& o) {
            return o.RewardType == r.RewardType && o.Index == r.Index;
        });
        if (it != out.end()) *it = Reward(*it, it->Amount + add);
        else out.emplace_back(r.RewardType, r.Index, add);
    }
    return out;
}

void UserManager::AddReward(REWARD_EVENT_TYPE e, const Reward& reward) {
    switch (reward.RewardType) {
    case REWARD_TYPE::RED_GOLD: AddRedGold(reward.Amount); break;
    case REWARD_TYPE::GOLD: AddQuorelGold(reward.Amount); break;
    case REWARD_TYPE::DIAMOND: AddDiamond(reward.Amount); break;
    case REWARD_TYPE::COSTUME: AddCostume(e, reward.Index); break;
    case REWARD_TYPE::ITEM: AddItem(CreateBagData(e, BAG_TYPE::ITEM, reward.Index, reward.Amount)); break;
    case REWARD_TYPE::SKILL: AddSkill(reward.Index); break;
    case REWARD_TYPE::SKILL_POINT: AddSkillPoint(reward.Amount); break;
    case REWARD_TYPE::STAT_POINT:
        if (NetPlayerData* p = PlayerToChange("stat point reward")) p->stat_point += reward.Amount;
        break;
    case REWARD_TYPE::EQUIPMENT: AddEquipment(CreateBagData(e, BAG_TYPE::EQUIPMENT, reward.Index, 1)); break;
    case REWARD_TYPE::EXP: AddPlayerExp(reward.Amount); break;
    default: break;
    }
}

void UserManager::AddRewards(REWARD_EVENT_TYPE e, const std::vector<Reward>& rewards) {
    for (const Reward& r : SortRewards(rewards)) AddReward(e, r);
}

NetBagData UserManager::CreateBagData(REWARD_EVENT_TYPE e, BAG_TYPE bagType, int32_t id, int32_t amount) const {
    NetBagData d;
    d.attr_idx = id;
    d.amount = amount;
    d.type = static_cast<int32_t>(bagType);
    d.pid = PlayerData ? PlayerData->pid : 0;
    d.tradeable = ToTradeable(e);
    return d;
}

NetSkillData UserManager::CreateSkillData(int32_t id, int32_t level) const {
    NetSkillData s;
    s.attr_idx = id;
    s.level = level;
    s.pid = PlayerData ? PlayerData->pid : 0;
    return s;
}

NetBagData& UserManager::AddItem(const NetBagData& data) {
    ItemDatas.push_back(std::make_unique<NetBagData>(data));
    return *ItemDatas.back();
}
NetBagData& UserManager::AddItem(REWARD_EVENT_TYPE e, int32_t id, int32_t amount) {
    return AddItem(CreateBagData(e, BAG_TYPE::ITEM, id, amount));
}

NetBagData& UserManager::AddEquipment(const NetBagData& bagData) {
    EquipmentDatas.push_back(std::make_unique<NetBagData>(bagData));
    NetBagData& added = *EquipmentDatas.back();
    const auto mark = static_cast<size_t>(added.type);
    if (mark < NetBagList.size()) NetBagList[mark].BagDataList.push_back(&added);
    if (FindMasteryLevel(added.attr_idx) == 0) AddMastery(added.attr_idx);
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::CHARACTER_INVENTORY_TAB_EQUIPMENT, 1);
    return added;
}
NetBagData& UserManager::AddEquipment(REWARD_EVENT_TYPE e, int32_t id) {
    return AddEquipment(CreateBagData(e, BAG_TYPE::EQUIPMENT, id, 1));
}

NetBagData& UserManager::AddCostume(const NetBagData& bagData) {
    CostumeDatas.push_back(std::make_unique<NetBagData>(bagData));
    NetBagData& added = *CostumeDatas.back();
    const auto mark = static_cast<size_t>(added.type);
    if (mark < NetBagList.size()) NetBagList[mark].BagDataList.push_back(&added);
    AddCollectionData(added.attr_idx);
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::CHARACTER_INVENTORY_TAB_COSTUME, 1);
    return added;
}
NetBagData& UserManager::AddCostume(REWARD_EVENT_TYPE e, int32_t id) {
    NetBagData d = CreateBagData(e, BAG_TYPE::COSTUME, id, 1);
    d.tradeable = 3;
    return AddCostume(d);
}

NetBagData& UserManager::AddToken(const NetBagData& bagData) {
    TokenDatas.push_back(std::make_unique<NetBagData>(bagData));
    PlayerNotices::Get().UpdateToken();
    return *TokenDatas.back();
}
NetBagData& UserManager::AddToken(REWARD_EVENT_TYPE e, int32_t id, int32_t amount) {
    return AddToken(CreateBagData(e, BAG_TYPE::TOKEN, id, amount));
}

void UserManager::AddSkill(int32_t id) { SkillDatas.push_back(std::make_unique<NetSkillData>(CreateSkillData(id, 1))); }

void UserManager::AddMastery(int32_t attrIdx) {
    auto m = std::make_unique<NetMasteryData>();
    m->attr_idx = attrIdx;
    m->level = 1;
    m->pid = PlayerData ? PlayerData->pid : 0;
    MasteryDatas.push_back(std::move(m));
}

void UserManager::AddBenefit(int32_t idx, int32_t minute) {
    auto b = std::make_unique<NetBenefitData>();
    b->attr_idx = idx;
    b->start_date = TimeManager::Instance().UTCNow();
    b->expire_date = b->start_date + TimeSpan(0, minute, 0);
    BenefitDatas.push_back(std::move(b));
}

void UserManager::AddQuestData(int32_t groupId, int32_t sequence) {
    auto q = std::make_unique<NetQuestData>();
    q->attr_group_idx = groupId;
    q->sequence = sequence;
    QuestDatas.push_back(std::move(q));
}

void UserManager::AddBattlePassData(int32_t passId) {
    auto p = std::make_unique<NetBattlePassData>();
    p->attr_idx = passId;
    p->pid = PlayerData ? PlayerData->pid : 0;
    BattlePassDatas.push_back(std::move(p));
}

void UserManager::AddCollectionData(int32_t tableId) {
    CollectionHandler& handler = *CostumeCollectionHandler;
    if (handler.IsHasCollectionData(tableId)) return;
    auto c = std::make_unique<NetCollectionData>();
    c->attr_idx = tableId;
    c->pid = Pid;
    handler.AddCollectionData(*c);
    CollectionDatas.push_back(std::move(c));
    const std::vector<int>* groups = CollectionUtil::GetCostumeGroupIds(tableId);
    if (!groups) return;
    int reached = 0;
    for (const int group : *groups) {
        if (handler.IsCompeltedGroup(group)) continue;
        const int count = CollectionUtil::GetHasSetListCount(handler, group);
        if (CollectionUtil::IsExistCostumeSetData(handler, group, count)) {
            // PENDING: show the collection set notice for (group, count) (the set-complete notice window).
            ++reached;
        }
        // The group counts as in progress from its first owned member on, so its bonus applies now rather
        // than from the next snapshot (the handler's mark, not the ownership test, decides the bonus).
        handler.AddProgressCollectionData(group);
        if (CollectionUtil::IsCompleteGroup(handler, group)) handler.AddCompleteCollectionGroup(group);
    }
    if (reached == 0) return;
    ApplyPlayerCollectionStat();
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::TOWN_COLLECTION_TAB_COSTUME, reached);
}

void UserManager::AddMonsterCardData(int32_t tableId) {
    CollectionHandler& handler = *CardCollectionHandler;
    auto c = std::make_unique<NetMonsterCardData>();
    c->attr_idx = tableId;
    c->level = 1;
    c->pid = Pid;
    handler.AddCardData(*c);
    MonsterCardDatas.push_back(std::move(c));
    const std::vector<int>* groups = CollectionUtil::GetMonsterCardGroupIds(tableId);
    if (!groups) return;
    int completed = 0;
    for (const int group : *groups) {
        if (handler.IsCompeltedGroup(group)) continue;
        handler.AddProgressCollectionData(group);
        if (CollectionUtil::IsCompleteGroup(handler, group)) {
            handler.AddCompleteCollectionGroup(group);
            ++completed;
        }
    }
    if (completed == 0) return;
    ApplyPlayerCollectionStat();
    // The costume collection tab's badge, as the collection screen expects for cards too.
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::TOWN_COLLECTION_TAB_COSTUME, completed);
}

void UserManager::OnChangeCollectionData() { ApplyPlayerCollectionStat(); }

void UserManager::RemoveEntry(BagList& list, const NetBagData& data, bool compareSerial) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) {
        return (!compareSerial || e->serial_code == data.serial_code) && Extensions::Compare(*e, data);
    });
    if (it == list.end()) return;
    NetBagData* gone = it->get();
    // Nothing may keep pointing at the removed entry: its slot, its new-entry mark and its stats go with it.
    for (NetBagData*& slot : EquipDatas)
        if (slot == gone) slot = nullptr;
    PlayerStats.RemoveStats(gone);
    RemoveNewBagData(*gone);
    list.erase(it);
}

void UserManager::RemoveItem(const NetBagData& data) {
    // Stacks of one item often share their content; a stack the server names by its serial code is that stack,
    // and content alone decides only for a name the bag does not hold (an entry the client made itself).
    const bool named = data.serial_code != 0 && std::any_of(ItemDatas.begin(), ItemDatas.end(), [&](const auto& e) {
        return e->serial_code == data.serial_code && Extensions::Compare(*e, data);
    });
    RemoveEntry(ItemDatas, data, named);
}
void UserManager::RemoveEquipment(const NetBagData& data) { RemoveEntry(EquipmentDatas, data, true); }
void UserManager::RemoveCostume(const NetBagData& data) { RemoveEntry(CostumeDatas, data, true); }
void UserManager::RemoveToken(const NetBagData& data) {
    RemoveEntry(TokenDatas, data, true);
    PlayerNotices::Get().UpdateToken();
}

void UserManager::ConsumeItem(const NetBagData* data, int32_t amount) {
    if (!data || data->type != static_cast<int32_t>(BAG_TYPE::ITEM)) return;
    const NetBagData key = *data;
    NetBagData* held = FindBagData(key);
    if (!held) return;
    held->amount -= amount;
    if (held->amount <= 0) RemoveEntry(ItemDatas, *held, true);
}

void UserManager::ConsumeToken(const NetBagData* data, int32_t amount) {
    if (!data || data->type != static_cast<int32_t>(BAG_TYPE::TOKEN)) return;
    const NetBagData key = *data;
    NetBagData* held = FindBagData(key);
    if (!held) return;
    held->amount -= amount;
    if (held->amount <= 0) RemoveToken(*held);
}

void UserManager::ConsumeEquipment(NetBagData* data, int32_t amount) {
    if (!data || data->type != static_cast<int32_t>(BAG_TYPE::EQUIPMENT)) return;
    data->amount -= amount;
    if (data->amount <= 0) RemoveEquipment(NetBagData(*data));
}

void UserManager::ConsumeCostume(NetBagData* data, int32_t amount) {
    if (!data || data->type != static_cast<int32_t>(BAG_TYPE::COSTUME)) return;
    data->amount -= amount;
    if (data->amount <= 0) RemoveCostume(NetBagData(*data));
}

void UserManager::ConsumeFromStacks(BagList& list, int32_t tableId, int32_t amount, BAG_TYPE type) {
    // An item held in several stacks is taken from them in list order, emptied stacks removed.
    int64_t left = amount;
    for (size_t i = 0; i < list.size() && left > 0;) {
        NetBagData& e = *list[i];
        if (e.attr_idx != tableId) {
            ++i;
            continue;
        }
        const int64_t take = std::min<int64_t>(left, std::max(0, e.amount));
        e.amount -= static_cast<int32_t>(take);
        left -= take;
        if (e.amount <= 0) {
            const NetBagData gone = e;
            if (type == BAG_TYPE::TOKEN) RemoveToken(gone);
            else RemoveEntry(list, gone, true);
            continue;
        }
        ++i;
    }
}

void UserManager::ConstumeItem(int32_t tableId, int32_t amount) {
    ConsumeFromStacks(ItemDatas, tableId, amount, BAG_TYPE::ITEM);
    PlayerNotices::Get().UpdateItem();
}

void UserManager::ConsumeToken(int32_t tableId, int32_t amount) {
    ConsumeFromStacks(TokenDatas, tableId, amount, BAG_TYPE::TOKEN);
    PlayerNotices::Get().UpdateToken();
}

int64_t UserManager::GetRewardAmount(REWARD_TYPE type, int32_t tableId) const {
    const auto sum = [tableId](const BagList& list) {
        int64_t total = 0;
        for (const auto& e : list)
            if (e->attr_idx == tableId) total += e->amount;
        return total;
    };
    switch (type) {
    case REWARD_TYPE::RED_GOLD: return PlayerOrEmpty().red_gold;
    case REWARD_TYPE::GOLD: return PlayerOrEmpty().gold;
    case REWARD_TYPE::DIAMOND: return PlayerOrEmpty().diamond;
    case REWARD_TYPE::SKILL_POINT: return PlayerOrEmpty().skill_point;
    case REWARD_TYPE::ITEM: return sum(ItemDatas);
    case REWARD_TYPE::TOKEN: return sum(TokenDatas);
    default: return 0;
    }
}

bool UserManager::IsEnoughCost(const Cost& cost) const { return GetRewardAmount(cost.RewardType, cost.TableId) >= cost.Amount; }

bool UserManager::IsEnoughCost(const std::vector<Cost>* costs) const {
    if (!costs) return false;
    for (const Cost& c : *costs)
        if (!IsEnoughCost(c)) return false;
    return true;
}

void UserManager::ConsumeCost(const Cost& cost) {
    switch (cost.RewardType) {
    case REWARD_TYPE::RED_GOLD: UseRedGold(cost.Amount); break;
    case REWARD_TYPE::DIAMOND: ConsumeDiamond(cost.Amount); break;
    case REWARD_TYPE::ITEM: ConstumeItem(cost.TableId, cost.Amount); break;
    case REWARD_TYPE::SKILL_POINT: UseSkillPoint(cost.Amount); break;
    case REWARD_TYPE::TOKEN: ConsumeToken(cost.TableId, cost.Amount); break;
    default: break; // gold changes only by the server's value
    }
}

void UserManager::ConsumeCosts(const std::vector<Cost>& costs) {
    for (const Cost& c : costs) ConsumeCost(c);
}

// Each change refreshes the top bars' value of the currency.
void UserManager::AddRedGold(int32_t value) {
    if (NetPlayerData* p = PlayerToChange("red gold")) p->red_gold += value;
    PlayerNotices::Get().UpdateRedGold();
}
void UserManager::UseRedGold(int32_t value) {
    if (NetPlayerData* p = PlayerToChange("red gold")) p->red_gold -= value;
    PlayerNotices::Get().UpdateRedGold();
}
void UserManager::AddQuorelGold(int32_t value) {
    if (NetPlayerData* p = PlayerToChange("gold")) p->gold += value;
    PlayerNotices::Get().UpdateQuorelGold();
}
void UserManager::SetQuorelGold(int64_t value) {
    if (NetPlayerData* p = PlayerToChange("gold")) p->gold = value;
    PlayerNotices::Get().UpdateQuorelGold();
}
void UserManager::AddDiamond(int32_t value) {
    if (NetPlayerData* p = PlayerToChange("diamonds")) p->diamond += value;
    PlayerNotices::Get().UpdateDiamond();
}
void UserManager::ConsumeDiamond(int32_t value) {
    if (NetPlayerData* p = PlayerToChange("diamonds")) p->diamond -= value;
    PlayerNotices::Get().UpdateDiamond();
}
void UserManager::AddSkillPoint(int32_t value) {
    if (NetPlayerData* p = PlayerToChange("skill points")) p->skill_point += value;
    PlayerNotices::Get().UpdateSkillPoint();
}
void UserManager::UseSkillPoint(int32_t value) {
    NetPlayerData* p = PlayerToChange("skill points");
    if (p && p->skill_point >= value) p->skill_point -= value;
    PlayerNotices::Get().UpdateSkillPoint();
}
void UserManager::AddStatPoint(int32_t value) {
    if (NetPlayerData* p = PlayerToChange("stat points")) p->stat_point += value;
}
void UserManager::UseStatPoint(int32_t value) {
    if (NetPlayerData* p = PlayerToChange("stat points")) p->stat_point -= value;
}

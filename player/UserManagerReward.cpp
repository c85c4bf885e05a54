// UserManager rewards and collections: applying rewards, new costumes, and the collection and card set progress
// that owned members give.
#include <algorithm>

#include "player/UserManager.h"
#include "player/collection/CollectionUtil.h"
#include "player/notices/PlayerNotices.h"

// Turns granted rewards into changes of the player's data and keeps collection progress in step
// with what is owned. A reward list is merged by SortRewards, then AddReward sends each entry to
// the adder for its type. A costume goes on from the bag to AddCollectionData, which records it,
// marks its groups and refreshes the stats when a set step is reached; AddMonsterCardData does
// similar work for cards, but counts only finished groups. Both dereference the collection
// handlers that ApplyCollectionData builds, so those must exist first.
std::vector<Reward> UserManager::SortRewards(const std::vector<Reward>& rewards) {
    std::vector<Reward> out;
    for (const Reward& r : rewards) {
        if (!r.IsMultipleType()) {
            out.push_back(r);
            continue;
        }
        // For merged types an amount of 0 counts as one piece: two entries of the same type and
        // index with amounts 0 and 3 become a single entry of 4, at the place of the first.
        const int32_t add = r.Amount == 0 ? 1 : r.Amount;
        auto it = std::find_if(out.begin(), out.end(), [&](const Reward& o) {
            return o.RewardType == r.RewardType && o.Index == r.Index;
        });
        if (it != out.end()) *it = Reward(*it, it->Amount + add);
        else out.emplace_back(r.RewardType, r.Index, add);
    }
    return out;
}

// Costumes and skills are granted by Index alone and equipment is created with a count of 1, so
// Amount has no effect on these three. A type without a case changes nothing.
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

NetBagData& UserManager::AddCostume(const NetBagData& bagData) {
    NetBagData& added = PushCostume(bagData);
    AddCollectionData(added.attr_idx);
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::CHARACTER_INVENTORY_TAB_COSTUME, 1);
    return added;
}
NetBagData& UserManager::AddCostume(REWARD_EVENT_TYPE e, int32_t id) {
    NetBagData d = CreateBagData(e, BAG_TYPE::COSTUME, id, 1);
    d.tradeable = 3;
    return AddCostume(d);
}

void UserManager::AddCollectionData(int32_t tableId) {
    CollectionHandler& handler = *CostumeCollectionHandler;
    // A further copy of a known costume ends here, which keeps one collection record per table id
    // and raises no second notice.
    if (handler.IsHasCollectionData(tableId)) return;
    auto c = std::make_unique<NetCollectionData>();
    c->attr_idx = tableId;
    c->pid = Pid;
    // The handler must know the new costume before the groups are examined, or the counts below
    // would miss it. Moving the unique_ptr afterwards leaves the record at the same address.
    handler.AddCollectionData(*c);
    CollectionDatas.push_back(std::move(c));
    const std::vector<int>* groups = CollectionUtil::GetCostumeGroupIds(tableId);
    if (!groups) return;
    int reached = 0;
    for (const int group : *groups) {
        if (handler.IsCompeltedGroup(group)) continue;
        const int count = CollectionUtil::GetHasSetListCount(handler, group);
        // With set data for 2 owned members but none for 3, the second costume shows a notice and
        // the third does not.
        if (CollectionUtil::IsExistCostumeSetData(handler, group, count)) {
            PlayerNotices::Get().ShowCollectionNotice(group, count);
            ++reached;
        }
        // The group counts as in progress from its first owned member on, so its bonus applies now rather
        // than from the next snapshot (the handler's mark, not the ownership test, decides the bonus).
        handler.AddProgressCollectionData(group);
        // Once marked complete, a group is skipped by the test at the top of the loop when later
        // costumes arrive.
        if (CollectionUtil::IsCompleteGroup(handler, group)) handler.AddCompleteCollectionGroup(group);
    }
    if (reached == 0) return;
    ApplyPlayerCollectionStat();
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::TOWN_COLLECTION_TAB_COSTUME, reached);
}

// There is no ownership test here, unlike for costumes: each call appends a level 1 record, so
// callers should pass only cards that are not yet registered.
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
    // Groups that merely moved forward keep their progress mark, but the stat refresh and the
    // badge wait for a finished group.
    if (completed == 0) return;
    ApplyPlayerCollectionStat();
    // The costume collection tab's badge, as the collection screen expects for cards too.
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::TOWN_COLLECTION_TAB_COSTUME, completed);
}

void UserManager::OnChangeCollectionData() { ApplyPlayerCollectionStat(); }


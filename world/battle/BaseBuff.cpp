// BaseBuff: creation, the tick count and its removal request, and the stat and sub-stat operations.
#include "world/battle/BaseBuff.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/stats/StatModifier.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/GameUtil.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/TickController.h"
#include "world/events/UiWorldEvents.h"
#include "world/stats/StatComponent.h"

namespace {

// Together with the buff's address this forms the key of the pending removal. Update and Destroy
// must build the same key, or Destroy could not cancel what Update asked for.
constexpr uint32_t kRemoveBuffAction = 1;
constexpr int32_t kNormalSpeedRatio = 10000;

// Turns 30 into -30 when negative is set. The smallest int32_t has no positive counterpart and
// negating it would overflow, so it becomes the largest value instead.
int32_t Signed(int32_t value, bool negative) {
    if (!negative) return value;
    return value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -value;
}

} // namespace

BUFF_TYPE BaseBuff::GetBuffType() const { return _buffTable ? _buffTable->buff_type : BUFF_TYPE::NONE; }

bool BaseBuff::HasIcon() const {
    return _buffTable && _buffTable->buff_atlas_name != SPRITE_ATLAS_TYPE::NONE && !_buffTable->buff_icon_name.empty();
}

void BaseBuff::ShowVisualEffect() const {
    if (_buffTable && _buffTable->visual_effect_idx != 0)
        Contexts().VisualEffect().CreateVisualEffectGroup(_buffTable->visual_effect_idx, _targetEntityGuid,
                                                          kNormalSpeedRatio);
}

// The order matters: the visual effect, the duration and the icon all read the row, so it is
// looked up before them. The buff guid must be set before this call, since the icon is raised
// under it and Destroy removes the icon by the same guid. SetPassive belongs after this call,
// which resets the flag to false.
void BaseBuff::Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) {
    _skillNode = &skillNode;
    _targetEntityGuid = targetGuid;
    _castingEntityGuid = castingGuid;
    _buffTable = &TableManager::Instance().EffectTableData()->FindData(skillNode.EffectIdx);
    _buffLevel = level;
    _isPassive = false;
    ShowVisualEffect();
    _durationTick = TickController::SecondRatioToTick(_buffTable->duration_ratio);
    _deltaTick = 0;
    if (HasIcon())
        GameEventManager::Instance()
            .GetGameEvent<UiAddBuffIconEvent>()
            .SetGuid(_targetEntityGuid)
            .SetBuffId(_buffGuid)
            .SetIsBuff(_buffTable->effect_type == EFFECT_TYPE::BUFF)
            .SetAtlasName(_buffTable->buff_atlas_name)
            .SetIconName(_buffTable->buff_icon_name)
            .Notify();
}

// The tick is counted before the test, so a duration of 3 passes three updates and the fourth asks
// for the removal.
void BaseBuff::Update() {
    ++_deltaTick;
    if (_deltaTick <= _durationTick) return;
    // A passive buff is never removed this way: asking every tick would only be refused every tick.
    if (_isPassive) return;
    Entity* target = FindTarget();
    if (!target) return;
    BaseBuff* self = this;
    // Removing the buff here would destroy it inside its own Update, so the request waits one
    // tick. The target is held by handle because it may be gone by then. The buff is held by plain
    // pointer, which works only because Destroy cancels the request under the same key.
    DelayActionManager::Instance().AddDelayAction(
        DelayActionKey::Of(this, kRemoveBuffAction),
        [self, handle = target->Handle()] {
            if (Entity* owner = handle.Get())
                if (auto* buffs = owner->GetComponent<BuffComponent>()) buffs->RemoveBuff(self);
        },
        1, target->Handle());
}

void BaseBuff::Destroy() {
    // A removal still pending must not reach the pooled object's next use.
    if (!DelayActionManager::IsNull())
        DelayActionManager::Instance().RemoveDelayAction(DelayActionKey::Of(this, kRemoveBuffAction));
    // HasIcon reads the row, so Destroy has to run before Reuse clears it; otherwise the icon
    // would stay up.
    if (HasIcon())
        GameEventManager::Instance()
            .GetGameEvent<UiRemoveBuffIconEvent>()
            .SetGuid(_targetEntityGuid)
            .SetBuffId(_buffGuid)
            .Notify();
}

// The target is looked up by guid on each call instead of being kept as a pointer, so callers must
// handle null every time.
Entity* BaseBuff::FindTarget() const {
    return _contexts ? _contexts->GetEntities().FindEntity(_targetEntityGuid) : nullptr;
}

// Worked out from the stats as they are at the call, so a later call may give another number.
// Undoing an effect therefore needs the stored modifier or amount, not a second calculation.
int32_t BaseBuff::BuffValue(const Entity& target) const {
    const auto* stats = target.GetComponent<StatComponent>();
    if (!stats || !stats->Stats || !_buffTable) return 0;
    return GameUtil::CalculateBuffValue(*stats->Stats, *_buffTable, _buffLevel);
}

int32_t BaseBuff::FirstParamAtLevel() const {
    if (!_buffTable || _buffTable->effect_param.empty()) {
        engine::Log::Error("Buff " + std::to_string(_buffTable ? _buffTable->idx : 0) + ": the row has no parameter");
        return 0;
    }
    return _buffTable->effect_param.front().LevelToValue(_buffLevel);
}

// With isMunus set, a strength of 30 becomes an ADD modifier of -30. The modifier is created only
// after the stats are found, so the early return leaves none without an owner. The caller must
// keep the pointer for RemoveBuffStat.
StatModifier* BaseBuff::AddBuffStat(STAT_TYPE type, bool isMunus) {
    Entity* target = FindTarget();
    auto* stats = target ? target->GetComponent<StatComponent>() : nullptr;
    if (!stats || !stats->Stats) return nullptr;
    StatModifier* modifier = StatModifierFactory::CreatStatModifierInstance();
    modifier->SetStatModifier(Signed(BuffValue(*target), isMunus), STAT_MODE_TYPE::ADD, this);
    stats->Stats->AddStat(type, modifier);
    return modifier;
}

// Accepts the null that AddBuffStat returns on failure, so a caller can pass its result back
// unchecked.
void BaseBuff::RemoveBuffStat(STAT_TYPE type, StatModifier* modifier) {
    if (!modifier) return;
    Entity* target = FindTarget();
    auto* stats = target ? target->GetComponent<StatComponent>() : nullptr;
    if (stats && stats->Stats) stats->Stats->RemoveStat(type, modifier);
}

// Keep the returned amount and hand it to RemoveBuffSubStat with its sign: -30 added is undone by
// removing -30. After a failed add the amount is 0, and removing that changes nothing.
int32_t BaseBuff::AddBuffSubStat(SUB_STAT_TYPE type, bool isMunus) {
    Entity* target = FindTarget();
    auto* stats = target ? target->GetComponent<StatComponent>() : nullptr;
    if (!stats) return 0;
    const int32_t amount = Signed(BuffValue(*target), isMunus);
    stats->GetSubStat(type).Add(amount);
    return amount;
}

void BaseBuff::RemoveBuffSubStat(SUB_STAT_TYPE type, int32_t amount) {
    Entity* target = FindTarget();
    if (auto* stats = target ? target->GetComponent<StatComponent>() : nullptr) stats->GetSubStat(type).Remove(amount);
}

// Puts the fields back to their initial values so the next use inherits no target, row or elapsed
// ticks. _contexts is not touched here.
void BaseBuff::Reuse() {
    WorldPooled::Reuse();
    _skillGuid = 0xFFFFFFFFu;
    _buffGuid = 0;
    _targetEntityGuid = 0xFFFFFFFFu;
    _castingEntityGuid = 0xFFFFFFFFu;
    _buffTable = nullptr;
    _skillNode = nullptr;
    _buffLevel = 0;
    _isPassive = false;
    _durationTick = 0;
    _deltaTick = 0;
}

// BaseBuff: the base of every buff: the skill instance, the buff's own id, its target and caster.
#pragma once

#include <cstdint>

#include "world/ecs/WorldPool.h"

/// Pooled in the world's pool; made by BuffFactory and owned by the target's BuffComponent while it lives.
class BaseBuff : public WorldPooled {
public:
    /// The skill instance that made the buff; the empty guid for none.
    uint32_t GetSkillGuid() const { return _skillGuid; }
    void SetSkillGuid(uint32_t guid) { _skillGuid = guid; }
    /// The actor carrying the buff.
    uint32_t GetTargetGUID() const { return _targetEntityGuid; }
    // PENDING: the buff's row, node, level, caster, passive flag and duration, and Create, Update and Destroy.

protected:
    uint32_t _skillGuid = 0xFFFFFFFFu;
    uint32_t _targetEntityGuid = 0xFFFFFFFFu;
};

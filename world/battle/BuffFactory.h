// BuffFactory: makes a world's buffs by their type and numbers them.
#pragma once

#include <cstdint>

#include "data/tables/SharedTableEnums.h"
#include "world/ecs/BaseContext.h"

class BaseBuff;

/// One per world, owned by its EcsContexts, so buff guids restart with every world and no state outlives it. Its
/// buffs are pooled objects of the world, not entities: it owns none.
class BuffFactory : public BaseContext {
public:
    /// The first buff guid of a world.
    static constexpr uint32_t DEFAULT_BUFF_GUID = 1000000;

    using BaseContext::BaseContext;

    /// A pooled buff of the class of that type, numbered with the next guid; null (no guid used) for NONE, MAX and
    /// values without a class.
    BaseBuff* CreateBuffInstance(BUFF_TYPE type);
    /// The numbering starts again at DEFAULT_BUFF_GUID.
    void Reset() { _buffGuid = DEFAULT_BUFF_GUID; }
    /// The guid the next buff gets.
    uint32_t NextBuffGuid() const { return _buffGuid; }

private:
    uint32_t _buffGuid = DEFAULT_BUFF_GUID;
};

// TownDummyComponent: another player in town shown as a plain dummy, with what its full character is built from.
#pragma once

#include <cstdint>
#include <vector>

#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"
#include "records/NetBagData.h"
#include "world/ecs/EntityComponent.h"

/// Pooled; the town system fills it when the player enters.
class TownDummyComponent : public EntityComponentOf<EntityComponentIds::TownDummy> {
public:
    JOB_TYPE JobType = JOB_TYPE::NONE;
    GENDER_TYPE GenderType = GENDER_TYPE::MAX;
    /// The player's equipped entries.
    std::vector<NetBagData> BagDatas;
    /// The player id its skin is cached under.
    int64_t Pid = 0;

    void Reuse() override {
        EntityComponentOf::Reuse();
        JobType = JOB_TYPE::NONE;
        GenderType = GENDER_TYPE::MAX;
        BagDatas.clear();
        Pid = 0;
    }
};

// NetChangePlayerName: the pooled request "changePlayerName": the name the server stored and the diamonds left.
#pragma once

#include <cstdint>
#include <string>

#include "core/pool/PoolInstance.h"

/// On a refusal `name` stays "" and `updatedDiamond` 0.
class NetChangePlayerName : public ReusePoolInstance {
public:
    static constexpr const char* Name = "changePlayerName";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    int32_t resultCode = 0;
    std::string name;
    int64_t updatedDiamond = 0;

    void Reuse() override {
        resultCode = 0;
        name.clear();
        updatedDiamond = 0;
    }
};

// NetChangePlayerName: the request "changePlayerName": the name the server stored and the diamonds left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/requests/NetRequest.h"

/// The stored name may differ from the one sent. On a refusal `name` stays "" and `updatedDiamond` 0.
class NetChangePlayerName : public NetRequest<NetChangePlayerName> {
public:
    static constexpr const char* Name = "changePlayerName";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    int32_t resultCode = 0;
    std::string name;
    int64_t updatedDiamond = 0;

    void Send(std::string_view in_name, Callback callback) { SendBody(std::move(callback), {{"name", in_name}}); }
    template <class V>
    void Fields(V& v) {
        v.Text("name", name);
        v.Int64("updatedDiamond", updatedDiamond);
    }
};

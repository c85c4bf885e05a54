// NetChangePlayerGender: the request "changePlayerGender": the gender (GENDER_TYPE) the server stored.
#pragma once

#include <cstdint>

#include "net/requests/NetRequest.h"

// Sends the wanted gender as a one-key body through `SendBody`, then takes the reply's value
// through `Fields`.
class NetChangePlayerGender : public NetRequest<NetChangePlayerGender> {
public:
    static constexpr const char* Name = "changePlayerGender";
    static constexpr const char* RoutePrefix = "data.playerHandler.";

    int32_t resultCode = 0;
    int32_t gender = 0;

    void Send(int32_t in_gender, Callback callback) { SendBody(std::move(callback), {{"gender", in_gender}}); }
    template <class V>
    void Fields(V& v) {
        // `Send` leaves this member untouched, so before a reply it doesn't show the requested
        // gender.
        v.Int32("gender", gender);
    }
};

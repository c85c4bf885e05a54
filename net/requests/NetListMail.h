// NetListMail: the request "listMail": the player's open mails.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

// Sends an empty body, so the caller can't filter or page the result; Fields reads the reply's
// mails into a single list.
class NetListMail : public NetRequest<NetListMail> {
public:
    static constexpr const char* Name = "listMail";
    static constexpr const char* RoutePrefix = "data.mailboxHandler.";

    int32_t resultCode = 0;
    std::vector<NetMailboxData> mails;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("mails", mails);
    }
};

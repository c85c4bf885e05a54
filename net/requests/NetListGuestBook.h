// NetListGuestBook: the request "listGuestBook": one page of a player's guest book.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

// Sends whose book and which page to read, then takes the entries and an offset from the reply.
class NetListGuestBook : public NetRequest<NetListGuestBook> {
public:
    static constexpr const char* Name = "listGuestBook";
    static constexpr const char* RoutePrefix = "data.guestBookHandler.";

    int32_t resultCode = 0;
    // Comes from the reply, not from the page sent; Send doesn't keep in_page, so a caller that
    // needs it later must remember it.
    int32_t offset = 0;
    std::vector<NetGuestBookData> guestBookList;

    /// `in_page` counts from 1.
    void Send(int64_t in_targetPid, int32_t in_page, Callback callback) {
        SendBody(std::move(callback), {{"targetPid", in_targetPid}, {"page", in_page}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int32("offset", offset);
        v.List("guestBookList", guestBookList);
    }
};

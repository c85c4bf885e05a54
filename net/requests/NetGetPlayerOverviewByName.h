// NetGetPlayerOverviewByName: the request "getPlayerOverviewByName": one page of the players found by name.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/requests/NetRequest.h"

// Send puts the name, page number and page size into the request body, and Fields ties the reply's
// keys to the members, so one object serves both directions of a paged name search.
class NetGetPlayerOverviewByName : public NetRequest<NetGetPlayerOverviewByName> {
public:
    static constexpr const char* Name = "getPlayerOverviewByName";
    static constexpr const char* RoutePrefix = "data.profileHandler.";

    int32_t resultCode = 0;
    std::vector<NetPlayerOverviewData> overviewList;
    // Filled from the reply by Fields; Send puts its in_page only into the body and leaves this
    // member as it was.
    int32_t page = 0;
    int32_t countPerPage = 0;
    int32_t totalCount = 0;

    /// `in_page` counts from 1.
    void Send(std::string_view in_targetName, int32_t in_page, int32_t in_countPerPage, Callback callback) {
        SendBody(std::move(callback), {{"targetName", in_targetName}, {"page", in_page}, {"countPerPage", in_countPerPage}});
    }
    template <class V>
    void Fields(V& v) {
        v.List("overviewList", overviewList);
        v.Int32("page", page);
        v.Int32("countPerPage", countPerPage);
        v.Int32("totalCount", totalCount);
    }
};

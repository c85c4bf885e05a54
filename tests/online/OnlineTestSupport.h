// OnlineTestSupport: notices that record what the online facade asked of the screens, as short texts.
#pragma once

#include <string>
#include <vector>

#include "records/NetInfoRecords.h"
#include "online/OnlineNotices.h"

/// Installed for one test's run; `raidRoomOpen` and `ios` answer the facade's questions.
class RecordingOnlineNotices : public OnlineNotices {
public:
    // Borrowed from the test, so the vector must outlive the calls recorded here. While it is
    // null, Add drops the text, but closures are still kept and questions still answered.
    std::vector<std::string>* calls = nullptr;
    bool raidRoomOpen = false;
    bool ios = false;
    bool titleScene = false;
    // Kept and not run: a test that wants the message closed has to call it. A later SetMessage
    // replaces it, even with an empty function.
    std::function<void()> lastMessageClose;
    std::function<void(JOB_TYPE, GENDER_TYPE)> lastCreate;

    // One entry per request, appended in call order, so a test can compare the whole vector and
    // check order as well as content.
    void Add(std::string text) {
        if (calls) calls->push_back(std::move(text));
    }
    // The title is written before the message, the reverse of the parameter order: message "m"
    // with title "t" gives "SetMessage:t:m", and an empty title gives "SetMessage::m". The views
    // are copied into strings because the caller's text may be gone when the test compares.
    void SetMessage(std::string_view message, std::string_view title, std::function<void()> onClose) override {
        Add("SetMessage:" + std::string(title) + ":" + std::string(message));
        lastMessageClose = std::move(onClose);
    }
    void OpenUrl(std::string_view url) override { Add("OpenUrl:" + std::string(url)); }
    // Questions such as this one leave no entry, so an expected list does not depend on how often
    // the facade asks.
    bool IsIosDevice() override { return ios; }
    bool IsTitleScene() override { return titleScene; }
    void TitleBindPlatform() override { Add("TitleBindPlatform"); }
    void TitleLoadPlayer() override { Add("TitleLoadPlayer"); }
    void TitleComplete() override { Add("TitleComplete"); }
    void TitleLoginFailed(std::string_view message) override { Add("TitleLoginFailed:" + std::string(message)); }
    // The request is recorded but no character is created; that happens only if the test calls
    // lastCreate with a job and a gender.
    void OpenCreateCharacterPopup(std::function<void(JOB_TYPE, GENDER_TYPE)> create) override {
        Add("OpenCreateCharacterPopup");
        lastCreate = std::move(create);
    }
    void RefreshLobbyHeader() override { Add("RefreshLobbyHeader"); }
    void CompletePlatformBind(int32_t platformType) override { Add("CompletePlatformBind:" + std::to_string(platformType)); }
    // The std::string is needed because two character pointers cannot be joined with +.
    void GuildEnter(bool entered) override { Add(std::string("GuildEnter:") + (entered ? "1" : "0")); }
    void ShowNotice(std::string_view name, std::string_view message) override {
        Add("ShowNotice:" + std::string(name) + ":" + std::string(message));
    }
    bool IsRaidRoomOpen() override { return raidRoomOpen; }
    void RaidRoomAddPlayerInfo(const NetGamePlayerInfo& p) override { Add("RaidRoomAddPlayerInfo:" + std::to_string(p.pid)); }
    void RaidRoomRemovePlayerInfo(int64_t pid, int64_t leaderPid) override {
        Add("RaidRoomRemovePlayerInfo:" + std::to_string(pid) + ":" + std::to_string(leaderPid));
    }
    void RaidRoomPlayerReady(int64_t pid, int32_t ready) override {
        Add("RaidRoomPlayerReady:" + std::to_string(pid) + ":" + std::to_string(ready));
    }
    // Only the size of the list is written: seed 5, two players and index 4 give
    // "RaidRoomPrepare:5:2:4". An expectation therefore checks how many players arrived, not which
    // ones.
    void RaidRoomPrepare(int64_t seed, const std::vector<NetGamePlayerInfo>& list, int32_t raidAttrIdx) override {
        Add("RaidRoomPrepare:" + std::to_string(seed) + ":" + std::to_string(list.size()) + ":" + std::to_string(raidAttrIdx));
    }
    void OpenRaidRoom(const std::vector<NetGamePlayerInfo>& list, int32_t raidAttrIdx, int64_t leaderPid,
                      std::string_view title, std::string_view password) override {
        Add("OpenRaidRoom:" + std::to_string(list.size()) + ":" + std::to_string(raidAttrIdx) + ":" +
            std::to_string(leaderPid) + ":" + std::string(title) + ":" + std::string(password));
    }
    void CloseRaidRoom() override { Add("CloseRaidRoom"); }
    void RaidRoomPasswordChange(std::string_view password) override { Add("RaidRoomPasswordChange:" + std::string(password)); }
};

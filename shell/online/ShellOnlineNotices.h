// ShellOnlineNotices: the online facade's notices, carried out on the title scene, the platform login and the
// screens.
#pragma once

#include "online/OnlineNotices.h"

/// Installed by the start-up wiring for every run of the game.
class ShellOnlineNotices : public OnlineNotices {
public:
    // `onClose` may be empty. It runs whatever answer the window reports.
    void SetMessage(std::string_view message, std::string_view title, std::function<void()> onClose) override;
    void OpenUrl(std::string_view url) override;
    bool IsIosDevice() override;
    // While this is false, the Title notices and OpenCreateCharacterPopup have no title scene to
    // act on.
    bool IsTitleScene() override;
    void TitleBindPlatform() override;
    void TitleLoadPlayer() override;
    void TitleComplete() override;
    void TitleLoginFailed(std::string_view message) override;
    // `create` is handed over to the popup; if the popup cannot be reached, it is never called.
    void OpenCreateCharacterPopup(std::function<void(JOB_TYPE, GENDER_TYPE)> create) override;
    void RefreshLobbyHeader() override;
    void StartPlatformLogin() override;
    void CompletePlatformBind(int32_t platformType) override;
    void GuildEnter(bool entered) override;
    void ShowNotice(std::string_view name, std::string_view message) override;
    bool IsRaidRoomOpen() override;
    // Like the removal, ready and password notices, this is ignored unless the room popup is open.
    void RaidRoomAddPlayerInfo(const NetGamePlayerInfo& playerData) override;
    void RaidRoomRemovePlayerInfo(int64_t pid, int64_t leaderPid) override;
    void RaidRoomPlayerReady(int64_t pid, int32_t ready) override;
    // The exception among the RaidRoom updates: it is delivered to a closed popup as well.
    void RaidRoomPrepare(int64_t randomSeed, const std::vector<NetGamePlayerInfo>& playerInfoList,
                         int32_t raidAttrIdx) override;
    // Also moves the lobby to its EXPLORE tab. Without a main UI controller nothing happens, and
    // the caller is not told.
    void OpenRaidRoom(const std::vector<NetGamePlayerInfo>& playerInfoList, int32_t raidAttrIdx, int64_t leaderPid,
                      std::string_view title, std::string_view password) override;
    void CloseRaidRoom() override;
    void RaidRoomPasswordChange(std::string_view password) override;
};

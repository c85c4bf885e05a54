// OnlineNotices: what the online facade shows or asks of the screens and the shell (title steps, messages,
// popups), as calls the shell implements.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"

struct NetGamePlayerInfo;

/// The facade calls these at the moment a direct call would happen; the shell installs an implementation at
/// start-up. The base does nothing (and answers "no title scene", "raid room closed"), so the facade runs
/// without screens in tests and tools. The installed notices belong to the current Application.
class OnlineNotices {
public:
    virtual ~OnlineNotices() = default;

    /// The one-button message window; `onClose` runs when its button is pressed.
    virtual void SetMessage(std::string_view message, std::string_view title, std::function<void()> onClose);
    /// Opens a web address in the platform's browser (the store page).
    virtual void OpenUrl(std::string_view url);

    /// Whether the device is an iOS device (its game servers are the document's iOS list).
    virtual bool IsIosDevice();
    /// Whether the current scene is the title scene.
    virtual bool IsTitleScene();
    /// The title shows its login panel (no stored account).
    virtual void TitleBindPlatform();
    /// The title marks the player load and asks the facade to load the player.
    virtual void TitleLoadPlayer();
    /// The title hides its login panel and progress bar and shows the tap-to-start prompt.
    virtual void TitleComplete();
    /// The title shows why the connect or login failed, with a button that runs the chain again.
    virtual void TitleLoginFailed(std::string_view message);
    /// Opens the title's character-creation popup with `create` as its create event.
    virtual void OpenCreateCharacterPopup(std::function<void(JOB_TYPE, GENDER_TYPE)> create);
    /// Refreshes the lobby's top bar.
    virtual void RefreshLobbyHeader();

    /// Starts the game-service login and the binding of the account to it (the option tab's button).
    virtual void StartPlatformLogin();
    /// The platform binding of the account finished (the login platform is recorded as bound).
    virtual void CompletePlatformBind(int32_t platformType);
    /// Raises the guild-entered event (true: joined, false: left or banned).
    virtual void GuildEnter(bool entered);
    /// The notice popup shows a server notice.
    virtual void ShowNotice(std::string_view name, std::string_view message);

    /// Whether the raid room popup is open.
    virtual bool IsRaidRoomOpen();
    virtual void RaidRoomAddPlayerInfo(const NetGamePlayerInfo& playerData);
    virtual void RaidRoomRemovePlayerInfo(int64_t pid, int64_t leaderPid);
    virtual void RaidRoomPlayerReady(int64_t pid, int32_t ready);
    /// Handed to the raid room popup, open or not.
    virtual void RaidRoomPrepare(int64_t randomSeed, const std::vector<NetGamePlayerInfo>& playerInfoList,
                                 int32_t raidAttrIdx);
    /// Opens the lobby on its explore tab and the raid room popup with the room's state.
    virtual void OpenRaidRoom(const std::vector<NetGamePlayerInfo>& playerInfoList, int32_t raidAttrIdx,
                              int64_t leaderPid, std::string_view title, std::string_view password);
    virtual void CloseRaidRoom();
    virtual void RaidRoomPasswordChange(std::string_view password);

    /// The notices installed in the current run, else ones that do nothing.
    static OnlineNotices& Get();
    /// Installs `notices` for the current run; nullptr goes back to doing nothing.
    static void Install(std::unique_ptr<OnlineNotices> notices);
};

// PlayerNotices: what the player rules show (badges, toasts, the network cover, the terms popup, a new chat
// channel, the level-up and clear reward popups, the "new" marks and unlocks of content buttons), as calls the
// screens implement.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/tables/UiNotificationType.h"

struct ChatChannelData;
struct ContentsTable_ContentsData;
enum class REPEAT_QUEST_TYPE : int32_t;
struct Reward;

/// What a level-up tells its reward popup: the levels, the stat points gained and, when a multiple of five was
/// reached, the added idle hours and quick battles and the new caps (zero otherwise).
struct LevelUpNotice {
    int32_t PrevLevel = 0;
    int32_t CurrentLevel = 0;
    int32_t StatPoint = 0;
    int32_t AddIdleHours = 0;
    int32_t LimitEquipmentLevel = 0;
    int32_t LimitSkillLevel = 0;
    int32_t AddQuickBattleCount = 0;
};

/// The player rules call these at the very moment they show something; the screens (ui/) implement them and the
/// shell installs them at start-up. The base does nothing, so the rules run without screens (tests, tools).
/// The installed notices belong to the current Application. Main thread only.
class PlayerNotices {
public:
    virtual ~PlayerNotices() = default;

    /// Raises the badge count of a notification node by `count`, lighting the marks above it.
    virtual void AddBadge(UI_NOTIFICATION_TYPE type, int count);
    /// Shows (or hides) the "new" mark of the button that stands for `type`, when that button is on a screen.
    virtual void ShowNewMark(UI_NOTIFICATION_TYPE type, bool active);
    /// The content of `type` opened: its button, when on a screen, gets back the handling its lock saved.
    virtual void UnlockContent(UI_NOTIFICATION_TYPE type);
    /// Shows the toast with `text`, held `duration` seconds when > 0, else the toast's default.
    virtual void SetSimpleMessage(std::string_view text, float duration);
    /// true opens the network cover, false closes it.
    virtual void SetNetworkLoading(bool active);
    /// Opens the terms popup, whose consent the player store then reads back.
    virtual void OpenTermsPopup();
    /// The chat state added the channel entry of a new whisper partner.
    virtual void AddChatChannel(const ChatChannelData& channel);
    /// Queues the level-up reward popup, filled from `notice`, with the other event popups.
    virtual void QueueLevelUpReward(const LevelUpNotice& notice);
    /// Queues the stage-clear reward popup with a stage or tower clear's `rewards` (copied by the popup).
    virtual void QueueClearReward(const std::vector<Reward>& rewards);
    /// Queues the reward popup with a quest's `rewards`, equal ones merged.
    virtual void QueueQuestReward(const std::vector<Reward>& rewards);
    /// A repeat quest's shortcut: the screen that serves quests of `type` (a lobby tab or the friend popup).
    virtual void QuickMove(REPEAT_QUEST_TYPE type);
    /// Queues the opened-contents popup listing `contents`, the contents a stage clear just opened.
    virtual void AnnounceOpenContents(const std::vector<const ContentsTable_ContentsData*>& contents);
    /// A costume collection group reached the set bonus of `count` pieces: its set-complete notice.
    virtual void ShowCollectionNotice(int32_t groupId, int32_t count);

    // A value the top bars show changed: each refreshes that value on the lobby top bar and the resource header.
    virtual void UpdateRedGold();
    virtual void UpdateQuorelGold();
    virtual void UpdateDiamond();
    virtual void UpdateSkillPoint();
    virtual void UpdateNickname();
    virtual void UpdateLevel();
    virtual void UpdateExp();
    /// The header tokens (500000 to 500002).
    virtual void UpdateToken();
    /// The header items (tickets 101 and 111).
    virtual void UpdateItem();

    /// The notices installed in the current run, else ones that do nothing.
    static PlayerNotices& Get();
    /// Installs `notices` for the current run; nullptr goes back to doing nothing.
    static void Install(std::unique_ptr<PlayerNotices> notices);
};

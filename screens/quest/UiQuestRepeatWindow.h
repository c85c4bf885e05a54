// UiQuestRepeatWindow and its daily and weekly pages: the repeat quests of a period, their point boxes and the
// countdown to the period's reset.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"
#include "data/enums/QuestType.h"
#include "data/tables/TableEnums.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"
#include "player/quest/QuestBoard.h"
#include "player/quest/RepeatType.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Button;
class Image;
class Label;
class ScrollRect;
class Slider;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiQuestSlot;

/// One point box; its template node names "lbPoint", "imageBox", "button" and the sprites "imageOnBox" (open),
/// "imageOffBox" (closed) and "imageReceiveBox" (claimed).
class UiQuestRewardBoxSlot : public engine::UiBehaviour {
public:
    using ClickEvent = std::function<void()>;
    void SetRewardPoint(int point);
    /// Replaces the click callback.
    void SetClickEvent(ClickEvent callback) { _onClickEvent = std::move(callback); }
    void SetBoxOnState();
    void SetBoxOffState();
    void SetBoxReceiveState();
    void OnClickBox();
    QUEST_BOX_STATE State() const { return _state; }
    engine::Button* GetButton() const { return _button.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    void Show(QUEST_BOX_STATE state, const std::string& sprite, bool interactable);
    void BindButton();

    engine::Ref<engine::Label> _lbPoint;
    engine::Ref<engine::Image> _imageBox;
    engine::Ref<engine::Button> _button;
    std::string _imageOnBox;
    std::string _imageOffBox;
    std::string _imageReceiveBox;
    ClickEvent _onClickEvent;
    QUEST_BOX_STATE _state = QUEST_BOX_STATE::OFF;
    bool _bound = false;
};

/// The page of one repeat period. Its template carries the list "scrollRect", the boxes "boxSlotInstances" (one
/// per row of the period's box table), "silderRewardProgress" and "lbRemainTime".
class UiQuestRepeatWindow : public UiBaseWindow, public IReceivableQuest {
public:
    static constexpr std::string_view QUEST_SLOT_NAME = "UiQuestSlot";
    static constexpr std::string_view REMAIN_SUFFIX = "전";

    /// Reports the period's progress, builds the sorted rows, fills the boxes, starts the countdown and listens
    /// for the period's reset.
    void Open() override;
    using UiBaseWindow::Open;
    /// Stops the countdown and the listening; the rows stay until the next opening.
    void Quit() override;
    /// A reset of this page's period: refresh, countdown from the new reset time, and a toast.
    void OnRefeshQuest(REPEAT_TYPE type) override;

    /// Claims a quest that reached its clear count and is not claimed yet; refreshes.
    void OnClickCompleteQuest(int idx);
    /// Claims box `idx` when it is at most one past the claimed boxes; refreshes.
    void OnClickRewardQuest(int idx);
    void OnClickQuickMove(REPEAT_QUEST_TYPE type);
    /// Fills every row and the boxes again; the list is not sorted again, claimed rows move to the end.
    void Refresh();

    virtual REPEAT_TYPE RepeatType() const = 0;
    /// Rows in list order (top first) with their quest idx.
    std::vector<std::pair<int, UiQuestSlot*>> Rows() const;
    const std::vector<engine::Ref<UiQuestRewardBoxSlot>>& Boxes() const { return _boxSlotInstances; }
    float BarValue() const;
    std::string RemainText() const;

    /// Reads the base settings and "boxSlotInstances" (node names, in box table order).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

protected:
    struct QuestRow {
        int Idx = 0;
        REPEAT_QUEST_TYPE Type = REPEAT_QUEST_TYPE::NAX;
        int ClearCount = 0;
        int Point = 0;
    };
    struct BoxRow {
        int Idx = 0;
        int Point = 0;
    };
    virtual std::vector<QuestRow> QuestRows() const = 0;
    virtual std::vector<BoxRow> BoxRows() const = 0;
    /// Boxes claimed this period (0 without a record).
    virtual int RewardCount() const = 0;
    /// The day or week count the claims are recorded with.
    virtual int PeriodCount() const = 0;
    virtual DateTime ResetTime() const = 0;
    virtual std::string_view ResetToast() const = 0;
    virtual bool ResetsScrollOnOpen() const = 0;

    void OnCreate() override;
    /// A page destroyed while open stops listening for resets.
    void OnDestroy() override;

private:
    void BuildRows();
    void UpdateQuestSlot(UiQuestSlot& row, const QuestRow& quest);
    void RefreshBoxes();
    void StartCountdown();
    engine::Routine Countdown(DateTime target);

    std::map<int, engine::Ref<UiQuestSlot>> _questSlotInstances;
    std::vector<engine::Ref<UiQuestRewardBoxSlot>> _boxSlotInstances;
    int _tortalRewardPoint = 0;
    engine::Ref<engine::Slider> _silderRewardProgress;
    engine::Ref<engine::Label> _lbRemainTime;
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::ScrollRect> _scrollRect;
    bool _listening = false;
};

/// The daily quests.
class UiQuestDailyWindow : public UiQuestRepeatWindow {
public:
    static constexpr std::string_view RESET_TEXT = "일일 퀘스트가 초기화 되었습니다.";
    REPEAT_TYPE RepeatType() const override { return REPEAT_TYPE::Daily; }

protected:
    std::vector<QuestRow> QuestRows() const override;
    std::vector<BoxRow> BoxRows() const override;
    int RewardCount() const override;
    int PeriodCount() const override;
    DateTime ResetTime() const override;
    std::string_view ResetToast() const override { return RESET_TEXT; }
    bool ResetsScrollOnOpen() const override { return true; }
};

/// The weekly quests; the list keeps its scroll position between openings.
class UiQuestWeeklyWindow : public UiQuestRepeatWindow {
public:
    static constexpr std::string_view RESET_TEXT = "주간 퀘스트가 초기화 되었습니다.";
    REPEAT_TYPE RepeatType() const override { return REPEAT_TYPE::Weekly; }

protected:
    std::vector<QuestRow> QuestRows() const override;
    std::vector<BoxRow> BoxRows() const override;
    int RewardCount() const override;
    int PeriodCount() const override;
    DateTime ResetTime() const override;
    std::string_view ResetToast() const override { return RESET_TEXT; }
    bool ResetsScrollOnOpen() const override { return false; }
};

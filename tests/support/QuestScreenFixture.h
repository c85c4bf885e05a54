// Shared fixture of the quest, pass and arena screen tests: the main scene over the sample tables on a fixed game
// clock, a player with fresh quest and pass state, the action records captured in order, and the toast on screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/Label.h"
#include "net/binary/NetPlaintextReader.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/quest/QuestManager.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordType.h"
#include "screens/arena/ArenaKinds.h"
#include "screens/pass/PassKinds.h"
#include "screens/quest/QuestKinds.h"
#include "core/time/TimeManager.h"
#include "engine/loop/Time.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "screens/lobby/UiHeaderStack.h"
#include "tests/support/Managers.h"

namespace quest_test {

/// One captured record: its kind and its 32-bit fields after the kind.
struct SeenRecord {
    RECORD_TYPE Kind = RECORD_TYPE::NONE;
    std::vector<uint32_t> Fields;
    bool operator==(const SeenRecord&) const = default;
};

class QuestScreenTest : public ui_test::SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        test_support::MakeManagers<UiHeaderStack, BattlePassManager>();
        SetNow(Noon());
        UserManager& store = UserManager::Instance();
        store.Pid = 7001;
        Player().pid = 7001;
        Player().level = 10;
        RegisterQuestKinds();
        RegisterPassKinds();
        RegisterArenaKinds();
        // Offline: every record stays in the recorder's backlog in the order it was made.
        GameRecorder::SetServerClientReadyCheck([] { return false; });
        Player().reg_date = Noon().AddDays(-1);
        store.ResetDailyQuest();
        store.ResetWeeklyQueset();
        QuestManager::CreateInstance();
        QuestManager::Instance().Initialize();
        store.ApplyAchieveData();
        _kept = GameRecorder::PendingRecords().size();
        root = &LoadMainScene();
    }
    void TearDown() override {
        GameRecorder::SetServerClientReadyCheck({});
        SharedUiTest::TearDown();
    }

    /// The game clock reads `now` from here on (it moves on with the real time).
    static void SetNow(DateTime now) {
        TimeManager& clock = TimeManager::Instance();
        clock.ServerTime = now;
        clock.ServerRealTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
    }
    static DateTime Noon() { return DateTime(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc); }
    MainUiController& Root() { return *root; }
    MainUiController* root = nullptr;

    /// The records made since SetUp (or the last call), oldest first.
    std::vector<SeenRecord> Records() {
        std::vector<SeenRecord> out;
        const auto& all = GameRecorder::PendingRecords();
        for (size_t i = _kept; i < all.size(); ++i) {
            const std::vector<uint8_t>& body = all[i].Bytes;
            SeenRecord seen;
            size_t at = 24;
            seen.Kind = static_cast<RECORD_TYPE>(NetPlaintextReader::ReadUInt32(body, at));
            while (at + 4 <= body.size()) seen.Fields.push_back(NetPlaintextReader::ReadUInt32(body, at));
            out.push_back(std::move(seen));
        }
        _kept = all.size();
        return out;
    }
    /// The records of one kind since the last call (the others are dropped too).
    std::vector<std::vector<uint32_t>> RecordsOf(RECORD_TYPE kind) {
        std::vector<std::vector<uint32_t>> out;
        for (const SeenRecord& r : Records())
            if (r.Kind == kind) out.push_back(r.Fields);
        return out;
    }
    /// The toast's text while it shows, else empty.
    static std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        if (!toast || !toast->IsOpen(false)) return {};
        engine::SceneObject* text = engine::FindNamedDescendant(toast->Owner(), "textMessage");
        return text ? text->GetComponent<engine::Label>()->Text() : std::string();
    }

private:
    size_t _kept = 0;
};

} // namespace quest_test

// The crafting screens' fixture: the inventory screens' player and bag, with the sample ids the crafts use and
// readers for the toast, the message box, the records' fields and the destiny values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "online/OnlineManager.h"
#include "net/binary/NetPlaintextReader.h"
#include "player/UserManager.h"
#include "player/inventory/InventorySlotData.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordType.h"
#include "records/NetBagData.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "records/json/NetReply.h"
#include "screens/inventory/UiInventory.h"
#include "tests/support/SentRequests.h"
#include "tests/screens/inventory/InventoryTestSupport.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "world/math/GameRandomManager.h"

namespace craft_test {

/// Sample equipment ids: grade g, kind k (1 sword, 4 helmet, 5 armour ...) is 100000 + 1000 g + k.
constexpr int32_t Piece(int grade, int kind) { return 100000 + 1000 * grade + kind; }
/// Sample costume ids: grade g, kind k (1 hair ... 5 eyes) is 20000 + 100 g + k.
constexpr int32_t Costume(int grade, int kind) { return 20000 + 100 * grade + kind; }
constexpr int32_t BlessScroll = 301;
constexpr int32_t Ore = 601;

/// A reply document as the server client hands it over.
inline NetReply ReplyOf(const std::string& text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

class CraftTest : public inventory_test::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        OnlineManager::CreateInstance(); // the crafting requests go through the online facade
    }
    NetBagData& Add(BAG_TYPE type, int32_t id, int32_t level = 0, int32_t amount = 1) {
        return InventoryTest::Add(type, id, level, 0, 0, amount);
    }
    NetBagData& Equipment(int32_t id, int32_t level = 0) { return Add(BAG_TYPE::EQUIPMENT, id, level); }
    NetBagData& Item(int32_t id, int32_t amount) { return Add(BAG_TYPE::ITEM, id, 0, amount); }
    NetBagData& CostumeEntry(int32_t id) { return Add(BAG_TYPE::COSTUME, id); }
    /// The player learns skill `id` at `level`.
    void Skill(int32_t id, int32_t level) {
        auto skill = std::make_unique<NetSkillData>();
        skill->attr_idx = id;
        skill->level = level;
        Store().SkillDatas.push_back(std::move(skill));
    }
    int64_t HeldItem(int32_t id) const { return UserManager::Instance().GetRewardAmount(REWARD_TYPE::ITEM, id); }

    /// The grid slot that shows `entry` (its stack or its own slot), or null.
    static InventorySlotData* SlotOf(const UiInventoryBase* grid, const NetBagData& entry) {
        return grid ? grid->FindInventorySlot(entry) : nullptr;
    }

    /// The toast's text while it shows, else empty.
    static std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        if (!toast || !toast->IsOpen(false)) return {};
        engine::SceneObject* text = engine::FindNamedDescendant(toast->Owner(), "textMessage");
        return text ? text->GetComponent<engine::Label>()->Text() : std::string();
    }
    /// Lets the toast go, so the next one is read alone.
    void ClearToast() {
        if (auto* toast = UiSimpleMessagePopupWindow::Instance(); toast && toast->IsOpen(false)) toast->Quit();
    }
    /// The open message box's title and text ("" when none is open).
    static std::string Message() {
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        if (!box || !box->IsOpen(false)) return "";
        return box->TextTitle()->Text() + "|" + box->TextMessage()->Text();
    }
    static void PressOk() { UiMessagePopupWindow::Instance()->OnClickOk(); }
    static void PressCancel() { UiMessagePopupWindow::Instance()->OnClickCancel(); }

    /// The 32-bit words of the body of the records made since the fixture started, after the kind.
    std::vector<std::vector<uint32_t>> RecordWords() const {
        std::vector<std::vector<uint32_t>> out;
        const auto& all = GameRecorder::PendingRecords();
        for (size_t i = keptBefore; i < all.size(); ++i) {
            std::vector<uint32_t> words;
            for (size_t at = 28; at + 4 <= all[i].Bytes.size();) words.push_back(NetPlaintextReader::ReadUInt32(all[i].Bytes, at));
            out.push_back(words);
        }
        return out;
    }

    /// A save count at which the enhance's roll (destiny offset 0) is below `ratio` (`success`) or not.
    int32_t SaveCountFor(bool success, int32_t ratio) {
        const auto* destiny = TableManager::Instance().RatioDestinyTableData();
        for (int32_t count = 0; count < 10000; ++count) {
            const int32_t index = GameRandomManager::DestinyIndex(Player().pid, count, 0);
            const auto* row = destiny->TryFindData(index);
            if (row && (row->value < ratio) == success) return count;
        }
        ADD_FAILURE() << "no such destiny value";
        return 0;
    }

};

} // namespace craft_test

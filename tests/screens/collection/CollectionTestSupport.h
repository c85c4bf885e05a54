// The collection screens' fixture: the inventory fixture's player (records kept offline), with costumes collected,
// cards registered at a level and card items held per test, and readers for the message box.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "player/UserManager.h"
#include "records/NetProgressData.h"
#include "screens/collection/UiTownCollectionWindow.h"
#include "tests/screens/inventory/InventoryTestSupport.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"

namespace collection_test {

class CollectionTest : public inventory_test::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        window = root->UiTownCollectionWindow();
        ASSERT_NE(window, nullptr);
    }

    /// Collects the costumes as a reward would (their groups and bonuses follow).
    void Collect(const std::vector<int32_t>& costumes) {
        for (int32_t id : costumes) Store().AddCollectionData(id);
    }
    /// Registers the card at `level`.
    void Register(int32_t card, int32_t level) {
        Store().AddMonsterCardData(card);
        Store().FindMonsterCardData(card)->level = level;
    }
    /// Holds `amount` of the card item.
    NetBagData& Hold(int32_t card, int32_t amount) { return Add(BAG_TYPE::ITEM, card, 0, 0, 0, amount); }

    /// The open message box's text ("" when none is open).
    static std::string Message() {
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        return box && box->IsOpen(false) ? box->TextMessage()->Text() : "";
    }
    static void Answer(bool ok) {
        if (ok) UiMessagePopupWindow::Instance()->OnClickOk();
        else UiMessagePopupWindow::Instance()->OnClickCancel();
    }

    UiTownCollectionWindow* window = nullptr;
};

} // namespace collection_test

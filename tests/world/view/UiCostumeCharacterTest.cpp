// The UI costume character: job changes (one dressing per job, jobs out of range refused), equipping and
// unequipping rows with its early outs, looping animations, and the client skin shared with the world character.
#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/anim/Skin.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/CostumeWorldSupport.h"
#include "world/view/CostumeUtil.h"
#include "world/view/UiVisualCostumeCharacter.h"

namespace {

using Slot = COSTUME_EQUIP_TYPE;

// Joins a costume layer handler, which holds the looks, to a UI character that draws them on a
// SkeletonRenderer. The manager's repack counter tells whether a change built a new skin or reused
// one.
class UiCostume : public costume_world::CostumeWorldTest {
protected:
    void SetUp() override {
        CostumeWorldTest::SetUp();
        CostumeUtil::SetCostumeLayerHandler(handler, std::span<const NetBagData>{}, GENDER_TYPE::FEMALE, JOB_TYPE::MAGE);
        engine::SceneObject* object = engine::SceneObject::Create("ui_character");
        graphic = object->AddComponent<engine::SkeletonRenderer>();
        ui = object->AddComponent<UiVisualCostumeCharacter>();
        ui->SetGraphic(graphic);
        ui->SetCostumeLayerHandler(&handler);
        // The list has four entries and the first is null, so job 7 in the range check lies past
        // its end.
        ui->SetJobSpineDatas({nullptr, costume_world::SampleSkeleton("player_fighter"),
                              costume_world::SampleSkeleton("player_hunter"), costume_world::SampleSkeleton("player_mage")});
    }
    // Reads the slot's set-up attachment from the skeleton data, not from the posed skeleton. "<no
    // slot>" keeps a misspelt slot apart from one whose attachment was emptied, which gives "".
    std::string SetupName(std::string_view slot) const {
        const engine::SlotData* s = graphic->GetSkeletonData()->FindSlot(slot);
        return s ? s->attachmentName : "<no slot>";
    }
    CostumeLayerHandler handler;
    engine::SkeletonRenderer* graphic = nullptr;
    UiVisualCostumeCharacter* ui = nullptr;
};

TEST_F(UiCostume, AJobIsDressedOnceAndJobsOutOfRangeChangeNothing) {
    ui->SetJob(JOB_TYPE::NONE);
    EXPECT_EQ(graphic->GetSkeleton(), nullptr);
    EXPECT_EQ(Manager().RepackCount(), 0);
    ui->SetJob(JOB_TYPE::MAGE);
    ASSERT_NE(ui->Skeleton(), nullptr);
    EXPECT_EQ(Manager().RepackCount(), 1);
    // Dressing uses up the handler's changes and leaves it clean, which lets a later dressing
    // reuse the skin.
    EXPECT_FALSE(handler.IsDirty());
    EXPECT_EQ(ui->Skeleton()->GetSkin(), Manager().ClientPlayerRepackedSkin());
    EXPECT_NE(ui->OverrideTexture(), nullptr) << "the graphic draws from the atlas";
    ui->SetJob(JOB_TYPE::MAGE);
    EXPECT_EQ(Manager().RepackCount(), 1);
    // Refused without side effects: the job stays MAGE.
    ui->SetJob(static_cast<JOB_TYPE>(7));
    EXPECT_EQ(ui->JobType(), JOB_TYPE::MAGE);
}

TEST_F(UiCostume, EquippingHasItsEarlyOutsAndUnequippingRemovesTheParts) {
    ui->SetJob(JOB_TYPE::FIGHTER);
    // Lowered by hand before each step, so that a raised flag can only come from the EquipCostume
    // that follows.
    ui->SetDirty(false);
    ui->EquipCostume("", Slot::HEAD);
    EXPECT_FALSE(ui->IsDirty()) << "an empty name on an empty slot";
    ui->EquipCostume("helmet_1", Slot::HEAD);
    EXPECT_TRUE(ui->IsDirty());
    EXPECT_EQ(SetupName("hat1"), "hat1");
    const int hat = graphic->GetSkeletonData()->FindSlotIndex("hat1");
    EXPECT_NE(ui->EquipsSkin()->GetAttachment(hat, "hat1"), nullptr);
    ui->SetDirty(false);
    ui->EquipCostume("helmet_1", Slot::HEAD);
    EXPECT_FALSE(ui->IsDirty()) << "the row shown already";
    // An empty name on a filled slot unequips. Three places must agree afterwards: the slot's
    // set-up name, the attachment in the equips skin and the entry in CostumeDatas, which is
    // erased rather than kept empty.
    ui->EquipCostume("", Slot::HEAD);
    EXPECT_TRUE(ui->IsDirty());
    EXPECT_EQ(SetupName("hat1"), "");
    EXPECT_EQ(ui->EquipsSkin()->GetAttachment(hat, "hat1"), nullptr);
    EXPECT_FALSE(ui->CostumeDatas().contains(Slot::HEAD));
}

TEST_F(UiCostume, AnimationsAlwaysLoop) {
    ui->SetJob(JOB_TYPE::FIGHTER);
    // Asks for no loop; the track loops all the same.
    ui->PlayAnimation("1hd_idle_town", false);
    ASSERT_NE(ui->AnimationState()->GetCurrent(0), nullptr);
    EXPECT_TRUE(ui->AnimationState()->GetCurrent(0)->Loop());
}

TEST_F(UiCostume, ACleanHandlerShowsTheClientSkinTheWorldMadeWithItsLooksReMarked) {
    Entity* world = MakeCharacter(costume_world::SampleSkeleton("player_mage"));
    // The world character goes first: this makes the one repack and leaves the handler clean. In
    // the other order the UI would have to build the skin itself.
    Manager().ApplyClientCostume(Costume(*world), handler);
    const engine::SkinPtr client = Manager().ClientPlayerRepackedSkin();
    ui->SetJob(JOB_TYPE::MAGE);
    EXPECT_EQ(Manager().RepackCount(), 1) << "the clean handler reuses the world's skin";
    // It shows the client skin's own repacked attachments (through its "Equips" set).
    auto sameAttachments = [&] {
        const engine::SkinPtr& shown = ui->Skeleton()->GetSkin();
        // Equal counts, together with each client entry found below, mean that the two sets are
        // the same. Attachments are compared by pointer, so a repacked copy with equal contents
        // would fail.
        if (!shown || shown->Count() != client->Count()) return false;
        for (const auto& entry : client->Entries())
            if (shown->GetAttachment(entry.slotIndex, entry.name) != entry.attachment) return false;
        return true;
    };
    EXPECT_TRUE(sameAttachments());
    EXPECT_EQ(SetupName("body1"), "body1");
    // A preview on top of the clean handler: Apply shows the cached skin again.
    ui->EquipCostume("c_hat_1", Slot::HEAD);
    ui->Apply();
    EXPECT_TRUE(sameAttachments());
    EXPECT_EQ(SetupName("hat1"), "") << "the handler's looks, not the preview";
    EXPECT_FALSE(client->Empty()) << "the world character still draws it";
}

} // namespace

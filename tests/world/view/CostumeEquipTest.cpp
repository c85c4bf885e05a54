// The costume equip system on the sample player skeleton: setup names per slot, two-hand parts, emotion faces, the
// repacked skin on one atlas, and the manager's three caches (client, NPC rows, other players with outfit checks and
// eviction that spares skins still shown).
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Attachment.h"
#include "engine/anim/Skin.h"
#include "engine/assets/Texture2D.h"
#include "tests/support/CostumeWorldSupport.h"
#include "tests/support/LogCapture.h"
#include "world/view/CostumeUtil.h"

namespace {

using Slot = COSTUME_EQUIP_TYPE;
using Layer = COSTUME_LAYER_TYPE;

// Tests make a character over the shared skeleton data, dress it either directly through its
// costume component or through the manager, then read the result back in two places: the setup
// attachment name of a slot, which tells whether the slot shows something, and the skin, which
// holds the attachment to draw. Both must agree for a part to appear, so many tests check the two
// together.
class CostumeEquip : public costume_world::CostumeWorldTest {
protected:
    void SetUp() override {
        CostumeWorldTest::SetUp();
        data = costume_world::SampleSkeleton("player_fighter");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use data
        // without checking it again.
        ASSERT_NE(data, nullptr);
    }
    Entity* Character() { return MakeCharacter(data); }
    /// Pages the region attachments of the skin the entity shows draw from.
    std::set<const engine::AtlasPage*> PagesShown(const Entity& e) {
        // A set counts a page once however many regions draw from it, so its size is the number of
        // atlases the character needs. Attachments of another kind, or without a region, are
        // passed over because they have no page.
        std::set<const engine::AtlasPage*> pages;
        for (const auto& entry : SkeletonOf(e).GetSkin()->Entries())
            if (const auto* r = dynamic_cast<const engine::RegionAttachment*>(entry.attachment.get()); r && r->Region())
                pages.insert(r->Region()->page.get());
        return pages;
    }
    // With an empty bag only the looks given by gender and job go on, such as the hair "base_male"
    // for a male fighter. Tests then add their own parts on top of these.
    static CostumeLayerHandler Outfit(GENDER_TYPE gender, JOB_TYPE job) {
        CostumeLayerHandler h;
        CostumeUtil::SetCostumeLayerHandler(h, std::span<const NetBagData>{}, gender, job);
        return h;
    }
    engine::SkeletonDataPtr data;
};

TEST_F(CostumeEquip, JoiningTheSystemEmptiesEveryCostumeSlot) {
    // Checked before the character exists: the skeleton starts with a head on this slot, so the
    // empty name below comes from joining the system and not from the sample data.
    ASSERT_EQ(data->FindSlot("head")->attachmentName, "head");
    Entity* e = Character();
    for (const char* slot : {"head", "body1", "armu1", "legu1", "hairf1", "face1"}) EXPECT_EQ(SetupName(*e, slot), "") << slot;
}

// One costume name fills two slots, but taking it off is not the mirror image: the part's entry in
// CostumeDatas goes and "w_2hd" is emptied, while "w_2hd_1" keeps both its setup name and its
// attachment. Code that relies on an unequip to clear the second hand would be mistaken.
TEST_F(CostumeEquip, TwoHandPartsFillBothSlotsAndUnequipEmptiesOnlyTheRowsOwn) {
    Entity* e = Character();
    VisualCostumeComponent& c = Costume(*e);
    c.EquipCostume("staff_1", Slot::TWO_HAND);
    EXPECT_EQ(SetupName(*e, "w_2hd"), "w_2hd");
    EXPECT_EQ(SetupName(*e, "w_2hd_1"), "w_2hd_1");
    const int main = data->FindSlotIndex("w_2hd"), second = data->FindSlotIndex("w_2hd_1");
    ASSERT_NE(c.EquipsSkin->GetAttachment(main, "w_2hd"), nullptr);
    // The pointers are equal: the same attachment object is entered under two names, so a change
    // made to one hand's attachment shows in the other.
    EXPECT_EQ(c.EquipsSkin->GetAttachment(second, "w_2hd_1"), c.EquipsSkin->GetAttachment(main, "w_2hd"));
    ASSERT_TRUE(c.CostumeDatas.contains(Slot::TWO_HAND));

    c.EquipCostume("", Slot::TWO_HAND);
    EXPECT_EQ(SetupName(*e, "w_2hd"), "");
    EXPECT_EQ(SetupName(*e, "w_2hd_1"), "w_2hd_1");
    EXPECT_NE(c.EquipsSkin->GetAttachment(second, "w_2hd_1"), nullptr);
    EXPECT_FALSE(c.CostumeDatas.contains(Slot::TWO_HAND));
}

// A costume name that matches nothing works like an unequip instead of throwing. Body and chest
// parts both draw on "body1", so the name goes from "body1" to empty and back to "body1" once the
// armour covers the slot.
TEST_F(CostumeEquip, UnequippedBodyLeavesItsSlotEmptyUntilAnotherCoversIt) {
    Entity* e = Character();
    VisualCostumeComponent& c = Costume(*e);
    c.EquipCostume("base", Slot::BODY);
    EXPECT_EQ(SetupName(*e, "body1"), "body1");
    c.EquipCostume("no such body", Slot::BODY);
    EXPECT_EQ(SetupName(*e, "body1"), "");
    c.EquipCostume("armor_1", Slot::CHEST);
    EXPECT_EQ(SetupName(*e, "body1"), "body1");
}

TEST_F(CostumeEquip, PartAttachmentsAreBuiltOncePerPartAndTakeTheSpritesSize) {
    Entity* a = Character();
    // Loads the skeleton by a separate call instead of using data, so the attachment found equal
    // below is shared by part and not through one character's setup.
    Entity* b = MakeCharacter(costume_world::SampleSkeleton("player_fighter"));
    Costume(*a).EquipCostume("helmet_1", Slot::HEAD);
    Costume(*b).EquipCostume("helmet_1", Slot::HEAD);
    const int hat = data->FindSlotIndex("hat1");
    const auto shared = Costume(*a).EquipsSkin->GetAttachment(hat, "hat1");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Costume(*b).EquipsSkin->GetAttachment(hat, "hat1"), shared);
    // The cast returns a temporary pointer that is gone after this statement. The reference stays
    // valid because "shared" still owns the attachment.
    const auto& part = *std::static_pointer_cast<engine::RegionAttachment>(shared);
    ASSERT_TRUE(part.Region());
    EXPECT_EQ(part.Region()->id, 8000000);
    const auto texture = Manager().FindVisualCostumeTexture(8000000);
    ASSERT_NE(texture, nullptr);
    // The width in world units is the sprite's pixel width divided by PartPixelsPerUnit, so a part
    // follows its own art and not the size of what the slot held before.
    EXPECT_FLOAT_EQ(part.width, static_cast<float>(texture->Width()) / VisualCostumeManager::PartPixelsPerUnit);
}

TEST_F(CostumeEquip, ApplyingRepacksEveryPartIntoOneAtlasWithTheFaces) {
    Entity* e = Character();
    VisualCostumeComponent& c = Costume(*e);
    CostumeLayerHandler h = Outfit(GENDER_TYPE::FEMALE, JOB_TYPE::FIGHTER);
    h.EquipCostume(Layer::EQUIPMENT, Slot::HEAD, "helmet_1");
    // The order matters: this call carries the handler's layers over to the component, and
    // ApplyCostume then repacks what the component holds and puts the new skin on the skeleton.
    CostumeUtil::ApplyVisualCostumeComponent(c, h);
    c.ApplyCostume();

    const int face = data->FindSlotIndex("face1");
    // Both faces sit in the skin on the one face slot under their own names, next to the "face1"
    // that the setup pose shows. They have to be in the skin before repacking to land on the same
    // atlas.
    EXPECT_NE(c.EquipsSkin->GetAttachment(face, "face_hit"), nullptr);
    EXPECT_NE(c.EquipsSkin->GetAttachment(face, "face_dead"), nullptr);
    EXPECT_EQ(SetupName(*e, "face1"), "face1");

    const engine::SkinPtr& skin = SkeletonOf(*e).GetSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Name(), "Repacked skin");
    // Equal counts mean that repacking dropped nothing: each entry equipped here has a counterpart
    // in the new skin.
    EXPECT_EQ(skin->Count(), c.EquipsSkin->Count());
    const auto pages = PagesShown(*e);
    ASSERT_EQ(pages.size(), 1u) << "one atlas for the whole character";
    EXPECT_EQ(*pages.begin(), c.RuntimeMaterial.get());
    ASSERT_NE(c.RuntimeAtlas, nullptr);
    EXPECT_LE(c.RuntimeAtlas->Width(), VisualCostumeManager::AtlasSize);
    // The page's size has to match the texture made for it, which may be smaller than AtlasSize
    // because packing shrinks the atlas to what is used.
    EXPECT_EQ(c.RuntimeMaterial->width, c.RuntimeAtlas->Width());
    // The helmet shows on its slot, drawn from the atlas.
    const engine::Slot* hat = SkeletonOf(*e).FindSlot("hat1");
    ASSERT_NE(hat->GetAttachment(), nullptr);
    const auto* shown = dynamic_cast<const engine::RegionAttachment*>(hat->GetAttachment().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Region()->page.get(), c.RuntimeMaterial.get());
    // Repacking swaps the page under the region but keeps its id, so a repacked part can still be
    // traced to its sprite.
    EXPECT_EQ(shown->Region()->id, 8000000);
}

// Three outcomes of a repack: an attachment without a region is handed over by pointer, one whose
// region belongs to no costume part is dropped, and a null source gives null. Of the two source
// entries one is left.
TEST_F(CostumeEquip, RepackingLeavesOutRegionsThatAreNoPartAndNeedsASource) {
    auto source = std::make_shared<engine::Skin>("source");
    auto plain = std::make_shared<engine::RegionAttachment>("plain");
    auto authored = std::make_shared<engine::RegionAttachment>("authored");
    auto region = std::make_shared<engine::AtlasRegion>();
    // The region gets a real size but no id, so it is left out for matching no part and not for
    // being empty.
    region->width = region->height = region->originalWidth = region->originalHeight = 4;
    authored->SetRegion(region);
    source->SetAttachment(0, "plain", plain);
    source->SetAttachment(1, "authored", authored);
    std::shared_ptr<engine::AtlasPage> page;
    std::shared_ptr<const engine::Texture2D> atlas;
    const auto skin = Manager().GetRepackedSkin(source, "Repacked skin", page, atlas);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Count(), 1u);
    EXPECT_EQ(skin->GetAttachment(0, "plain"), plain) << "a shape without a region is taken over as it is";
    ASSERT_NE(atlas, nullptr);
    // Nothing was left to pack, and an empty packing still gives a texture one pixel wide rather
    // than null.
    EXPECT_EQ(atlas->Width(), 1);

    LogCapture log;
    EXPECT_EQ(Manager().GetRepackedSkin(nullptr, "x", page, atlas), nullptr);
    // The atlas from the first call was still in this variable, so a failed repack clears its
    // output and a caller cannot go on with the old texture.
    EXPECT_EQ(atlas, nullptr);
    EXPECT_TRUE(log.Contains("Skin was null"));
}

// The handler's dirty flag decides: applying clears it, a clean handler reuses the cached skin,
// and an equip sets it again. The repack count therefore goes 1, 1, 2 over the three calls.
TEST_F(CostumeEquip, TheClientSkinIsRebuiltOnlyWhenTheLayersChanged) {
    CostumeLayerHandler h = Outfit(GENDER_TYPE::MALE, JOB_TYPE::FIGHTER);
    Entity* first = Character();
    Manager().ApplyClientCostume(Costume(*first), h);
    EXPECT_FALSE(h.IsDirty());
    EXPECT_EQ(Manager().RepackCount(), 1);
    // This copy of the pointer keeps the first skin alive after the manager replaces it, so its
    // emptied state can be looked at in the end.
    const engine::SkinPtr skin = Manager().ClientPlayerRepackedSkin();
    EXPECT_EQ(SkeletonOf(*first).GetSkin(), skin);

    Entity* second = Character();
    Manager().ApplyClientCostume(Costume(*second), h);
    EXPECT_EQ(Manager().RepackCount(), 1);
    EXPECT_EQ(SkeletonOf(*second).GetSkin(), skin);
    EXPECT_EQ(SetupName(*second, "body1"), "body1") << "the clean path re-marks the slots";

    h.EquipCostume(Layer::COSTUME, Slot::HAIR, "c_hair_1");
    Manager().ApplyClientCostume(Costume(*second), h);
    EXPECT_EQ(Manager().RepackCount(), 2);
    EXPECT_NE(Manager().ClientPlayerRepackedSkin(), skin);
    EXPECT_TRUE(skin->Empty()) << "the previous client skin is emptied";
}

// The cache is keyed by the costume row, so the second character gets the first one's skin without
// a repack. Its slots still need their setup names marked, as the hair shows, because those are
// not part of the skin. An unknown row throws.
TEST_F(CostumeEquip, NpcSkinsAreBuiltOncePerCostumeRow) {
    Entity* a = Character();
    Entity* b = Character();
    Manager().ApplyNpcCostume(Costume(*a), 1);
    Manager().ApplyNpcCostume(Costume(*b), 1);
    EXPECT_EQ(Manager().RepackCount(), 1);
    EXPECT_EQ(SkeletonOf(*b).GetSkin(), Manager().FindNpcSkin(1));
    EXPECT_EQ(SetupName(*b, "hairf1"), "hairf1");
    EXPECT_ANY_THROW(Manager().ApplyNpcCostume(Costume(*b), 999));
}

// Each player id has one cached skin together with the outfit it was made for. The same outfit
// again costs no repack, a different one replaces the skin, and the id keeps a single place in the
// order list throughout.
TEST_F(CostumeEquip, OtherPlayersAreReDressedWhenTheirOutfitChanged) {
    Entity* e = Character();
    CostumeLayerHandler h = Outfit(GENDER_TYPE::FEMALE, JOB_TYPE::MAGE);
    Manager().ApplyNetworkPlayerCostume(Costume(*e), h, 77);
    Manager().ApplyNetworkPlayerCostume(Costume(*e), h, 77);
    EXPECT_EQ(Manager().RepackCount(), 1);
    EXPECT_EQ(Manager().NetworkPlayerEncountOrder().size(), 1u);

    CostumeLayerHandler changed = h;
    changed.EquipCostume(Layer::COSTUME, Slot::HEAD, "c_hat_1");
    Manager().ApplyNetworkPlayerCostume(Costume(*e), changed, 77);
    EXPECT_EQ(Manager().RepackCount(), 2);
    EXPECT_EQ(SkeletonOf(*e).GetSkin(), Manager().FindNetworkPlayerSkin(77));
    EXPECT_EQ(SetupName(*e, "hat1"), "hat1");
    EXPECT_EQ(Manager().NetworkPlayerEncountOrder().size(), 1u);
}

// After player 3 is seen again the order runs 1, 2, 4 to 100, 3. Player 101 takes the list past
// the limit and the 20 oldest go: 1, 2 and 4 to 21. That leaves 101 - 20 = 81, with 22 the oldest
// survivor.
TEST_F(CostumeEquip, TheLeastRecentlyDressedPlayersAreLetGoPastAHundred) {
    Entity* e = Character();
    CostumeLayerHandler h = Outfit(GENDER_TYPE::MALE, JOB_TYPE::HUNTER);
    // One entity wears each outfit in turn, so earlier skins are no longer on show and are free to
    // be let go.
    for (int64_t pid = 1; pid <= 100; ++pid) Manager().ApplyNetworkPlayerCostume(Costume(*e), h, pid);
    EXPECT_NE(Manager().FindNetworkPlayerSkin(1), nullptr);
    Manager().ApplyNetworkPlayerCostume(Costume(*e), h, 3); // seen again: to the end of the list
    EXPECT_EQ(Manager().NetworkPlayerEncountOrder().back(), 3);
    Manager().ApplyNetworkPlayerCostume(Costume(*e), h, 101);
    EXPECT_EQ(Manager().NetworkPlayerEncountOrder().size(), 81u);
    for (int64_t pid : {1, 2, 4, 21}) EXPECT_EQ(Manager().FindNetworkPlayerSkin(pid), nullptr) << pid;
    for (int64_t pid : {3, 22, 100, 101}) EXPECT_NE(Manager().FindNetworkPlayerSkin(pid), nullptr) << pid;

    const int64_t before = Manager().RepackCount();
    Manager().ApplyNetworkPlayerCostume(Costume(*e), h, 2);
    EXPECT_EQ(Manager().RepackCount(), before + 1) << "a player let go is dressed anew";
}

class CostumeEviction : public CostumeEquip {
protected:
    // Small values let a handful of players trigger the eviction that otherwise takes more than a
    // hundred.
    VisualCostumeManagerDef ManagerDef() const override { return {3, 2}; }
};

// Being shown outranks the limit. Four players on four entities stay cached, and when a fifth
// arrives only player 2, whose entity is gone, is dropped. That leaves 1, 3, 4 and 5.
TEST_F(CostumeEviction, NeverBlanksASkinThatIsStillShown) {
    CostumeLayerHandler h = Outfit(GENDER_TYPE::MALE, JOB_TYPE::FIGHTER);
    std::vector<Entity*> shown;
    for (int64_t pid = 1; pid <= 4; ++pid) {
        // A new entity for each player, unlike the test with one entity for a hundred, so each
        // skin has someone wearing it.
        shown.push_back(Character());
        Manager().ApplyNetworkPlayerCostume(Costume(*shown.back()), h, pid);
    }
    EXPECT_EQ(Manager().NetworkPlayerEncountOrder().size(), 4u) << "every skin is on screen: none is let go";
    for (Entity* e : shown) EXPECT_FALSE(SkeletonOf(*e).GetSkin()->Empty());

    // The pointer in shown[1] must not be used after this; the checks below read only shown[0].
    contexts->GetEntities().DestroyEntity(shown[1]->Guid()); // pid 2 leaves the town
    Manager().ApplyNetworkPlayerCostume(Costume(*Character()), h, 5);
    EXPECT_EQ(Manager().FindNetworkPlayerSkin(2), nullptr);
    EXPECT_NE(Manager().FindNetworkPlayerSkin(1), nullptr);
    EXPECT_EQ(Manager().NetworkPlayerEncountOrder().size(), 4u);
    EXPECT_FALSE(SkeletonOf(*shown[0]).GetSkin()->Empty());
}

} // namespace

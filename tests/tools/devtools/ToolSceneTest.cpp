// The costume preview tool and the town editor over the sample game's tables and real preview worlds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/tables/TableManager.h"
#include "data/tables/TownDetailTable.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/Object.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/SampleContent.h"
#include "tools/devtools/CostumePreviewEditor.h"
#include "tools/devtools/TownDeatilEditor.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/ActorTypes.h"
#include "world/entity/TransformComponent.h"
#include "world/events/TownEvents.h"
#include "world/math/RandomSource.h"
#include "world/view/VisualCostumeComponent.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/resources/DataLoadManager.h"
#include "tests/support/Managers.h"
#include "world/view/VisualCostumeManager.h"

namespace {

// Runs the two editor components against the sample tables and worlds that are built over several
// frames. A test attaches an editor, asks for a world, waits until it runs, and lets further
// frames pass so that the editor can make its character or place its town. Edits then go through
// the editor's property sheet, as a user's would, and the results are read back from entities,
// costume data or the saved file. The managers are reached through shared instances, so the
// fixture sets up content, data folder and managers before a test body starts.
class ToolSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::UseBuiltInContent(test_support::SampleContent());
        // The folder carries the name of the running test, so two tests do not share files, and it
        // is emptied first in case an earlier run left something behind.
        folder = std::filesystem::temp_directory_path() /
                 ("tool_scene_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        GameManagerDef def;
        def.renderClock = std::make_shared<engine::testing::ManualClock>();
        def.animationClock = std::make_shared<engine::testing::ManualClock>();
        // A fixed seed repeats the same random sequence on each run, so results do not vary by
        // chance.
        def.random = std::make_shared<SeededRandomSource>(7);
        test_support::MakeManagers<CoroutineManager, DataLoadManager, GameEventManager, DelayActionManager,
                                   VisualCostumeManager>();
        // The definition is moved into the game manager and must not be used after this call. The
        // managers above are made before it, and the delay actions are initialized after it.
        GameManager::Create(std::move(def));
        DelayActionManager::Instance().Initialize();
    }
    void TearDown() override {
        std::error_code ec;
        // With the error code, a folder that cannot be removed is ignored instead of throwing out
        // of the teardown.
        std::filesystem::remove_all(folder, ec);
    }
    /// Frames until the world being built runs (a world is made on the task runner, a few frames later).
    bool WaitForWorld() {
        // The lock is asked about only once a world exists. The limit of 30 frames turns a world
        // that never appears into a failed assertion in the caller instead of an endless loop.
        for (int i = 0; i < 30 && (!GM::GetWorld() || GM::IsLockedWorld()); ++i) driver.Frame();
        return GM::GetWorld() != nullptr;
    }

    engine::testing::TestDriver driver;
    std::filesystem::path folder;
};

using CostumePreviewTest = ToolSceneTest;

TEST_F(CostumePreviewTest, BeforeTheWorldNothingIsOfferedAndTheCharacterIsMadeOnceAfterIt) {
    // The costume tests load the tables themselves, before the editor and its world need the
    // costume names.
    TableManager::Instance().Initialize();
    auto* editor = engine::SceneObject::Create("CostumePreviewEditor")->AddComponent<CostumePreviewEditor>();
    // These frames run without a world, so the editor gets several chances to make a character too
    // early.
    driver.Frames(3);
    EXPECT_FALSE(editor->HasCharacter());
    EXPECT_TRUE(editor->GetAnimationNames().empty());
    editor->OnInspectorGUI();
    EXPECT_EQ(editor->Body, "") << "nothing is read before a character exists";

    GM::CreateCostumeWorld();
    ASSERT_TRUE(WaitForWorld());
    // WaitForWorld can return as soon as the world runs, so the editor gets two more frames to
    // notice it and make the character.
    driver.Frames(2);
    ASSERT_TRUE(editor->HasCharacter());
    EXPECT_EQ(GM::GetEntities()->GetEntityCount(), 1u) << "made once, however many frames pass";
    EXPECT_EQ(editor->Character()->GetComponent<TransformComponent>()->Position().x, 0);
    EXPECT_FALSE(editor->GetAnimationNames().empty()) << "the character's skeleton clips";

    const std::vector<std::string> heads = editor->FindCostumeNames(COSTUME_EQUIP_TYPE::HEAD);
    ASSERT_GE(heads.size(), 2u);
    EXPECT_EQ(heads.front(), "NONE");
    // The search starts at 1 because NONE, at index 0, is an offered choice and not looked up as a
    // costume of the table.
    for (size_t i = 1; i < heads.size(); ++i)
        EXPECT_NE(TableManager::Instance().VisualCostumeTableData()->FindCostumeData(heads[i], COSTUME_EQUIP_TYPE::HEAD),
                  nullptr)
            << heads[i];
}

TEST_F(CostumePreviewTest, OneFieldChangeReEquipsAllElevenSlotsInOrderThenAppliesOnce) {
    TableManager::Instance().Initialize();
    auto* editor = engine::SceneObject::Create("CostumePreviewEditor")->AddComponent<CostumePreviewEditor>();
    GM::CreateCostumeWorld();
    ASSERT_TRUE(WaitForWorld());
    driver.Frames(2);
    ASSERT_TRUE(editor->HasCharacter());
    // With a character present, this call reads what it wears into the editor's fields. The edit
    // below then changes one field of a filled set.
    editor->OnInspectorGUI();
    auto* costume = editor->Character()->GetComponent<VisualCostumeComponent>();
    ASSERT_NE(costume, nullptr);
    std::vector<std::pair<std::string, COSTUME_EQUIP_TYPE>> equipped;
    int applied = 0;
    // Both delegates are set after the fields have been read, so they record just what the single
    // edit below causes.
    costume->SetEquipCostumeDelegate([&](VisualCostumeComponent&, const std::string& name, COSTUME_EQUIP_TYPE slot) { equipped.emplace_back(name, slot); });
    costume->SetApplyCostumeDelegate([&](VisualCostumeComponent&) { ++applied; });

    ASSERT_TRUE(editor->Sheet().SetValue("Head", "NONE"));
    ASSERT_EQ(equipped.size(), 11u);
    // The order matters as well as the count: the calls must follow SlotOrder, where HEAD sits at
    // index 4.
    for (size_t i = 0; i < equipped.size(); ++i) EXPECT_EQ(equipped[i].second, CostumePreviewEditor::SlotOrder[i]);
    EXPECT_EQ(equipped[4], std::make_pair(std::string("NONE"), COSTUME_EQUIP_TYPE::HEAD)) << "NONE is passed on";
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(editor->Sheet().SetValue("Head", "no_such_helmet")) << "only the table's names are offered";
}

TEST_F(CostumePreviewTest, EveryCostumeOfTheSampleTablesDressesTheCharacter) {
    TableManager::Instance().Initialize();
    auto* editor = engine::SceneObject::Create("CostumePreviewEditor")->AddComponent<CostumePreviewEditor>();
    GM::CreateCostumeWorld();
    ASSERT_TRUE(WaitForWorld());
    driver.Frames(2);
    ASSERT_TRUE(editor->HasCharacter());
    editor->OnInspectorGUI();
    const auto* costume = editor->Character()->GetComponent<VisualCostumeComponent>();
    size_t dressed = 0;
    for (size_t i = 0; i < CostumePreviewEditor::SlotOrder.size(); ++i) {
        const COSTUME_EQUIP_TYPE slot = CostumePreviewEditor::SlotOrder[i];
        // What the slot wears is copied before the loop overwrites the field, so that it can be
        // put back afterwards.
        const std::string worn = editor->SlotField(slot);
        for (const std::string& name : editor->FindCostumeNames(slot)) {
            if (name == "NONE") continue;
            // SlotFieldNames runs parallel to SlotOrder, so the same index gives the sheet's field
            // for the slot. A change to one array needs the same change in the other.
            ASSERT_TRUE(editor->Sheet().SetValue(CostumePreviewEditor::SlotFieldNames[i], name));
            driver.Frame();
            const auto found = costume->CostumeDatas.find(slot);
            ASSERT_TRUE(found != costume->CostumeDatas.end() && found->second) << name;
            EXPECT_EQ(found->second->Name, name);
            ++dressed;
        }
        // One edit equips all slots again, so a costume left on here would be carried into the
        // tests of the following slots. A slot that started empty has no name to restore.
        if (!worn.empty()) editor->Sheet().SetValue(CostumePreviewEditor::SlotFieldNames[i], worn);
    }
    // Guards against passing without testing anything: if the name lists held only NONE, the
    // checks above would never run.
    EXPECT_GT(dressed, 10u);
}

using TownEditorTest = ToolSceneTest;

TEST_F(TownEditorTest, NoTownChosenMakesNoWorldAndATownWithoutALayoutPlacesNothing) {
    auto* editor = engine::SceneObject::Create("TownDeatilEditor")->AddComponent<TownDeatilEditor>();
    // EditTownId still has its initial value, which counts as no town chosen, so the request must
    // leave the world unmade.
    editor->LoadEntityWorld();
    driver.Frames(5);
    EXPECT_EQ(GM::GetWorld(), nullptr);

    editor->EditTownId = 99;
    editor->LoadEntityWorld();
    ASSERT_TRUE(WaitForWorld());
    // 40 frames of 0.05 s make 2 s, well past the one second after which a town is placed, so
    // empty lists mean nothing was placed and not that it is too early.
    driver.Frames(40, 0.05);
    EXPECT_TRUE(editor->Buildings.empty());
    EXPECT_TRUE(editor->Npcs.empty());
    // Counted before the second load, so that a repeated placement in the same world would show as
    // a higher number.
    const size_t entities = GM::GetEntities()->GetEntityCount();
    editor->LoadEntityWorld();
    driver.Frames(40, 0.05);
    EXPECT_EQ(GM::GetEntities()->GetEntityCount(), entities) << "a town loads once per world";
}

TEST_F(TownEditorTest, MovingADetailMovesItsEntityAndRenamingItReplacesTheEntity) {
    auto* editor = engine::SceneObject::Create("TownDeatilEditor")->AddComponent<TownDeatilEditor>();
    editor->EditTownId = 1;
    editor->LoadEntityWorld();
    ASSERT_TRUE(WaitForWorld());
    // Ten frames of 0.05 s reach about 0.5 s, still before the placement. The twenty that follow
    // bring it to about 1.5 s, after it.
    driver.Frames(10, 0.05);
    EXPECT_TRUE(editor->Buildings.empty()) << "placed a second after the world starts";
    driver.Frames(20, 0.05);
    // Read once the world runs, since this test does not initialize the tables itself. The layout
    // is the reference for what the editor placed.
    const auto& layout = TableManager::Instance().TownDetailTableData()->FindData(1);
    ASSERT_EQ(editor->Buildings.size(), layout.BuildingDatas.size());
    ASSERT_EQ(editor->Npcs.size(), layout.NpcDatas.size());
    EXPECT_EQ(editor->TownSize, layout.TownSize);

    Entity* first = editor->Buildings[0].GetEntity();
    Entity* second = editor->Buildings[1].GetEntity();
    ASSERT_NE(first, nullptr);
    // The number in the field name is the index into the list: Building0 is Buildings[0]. The
    // second building is checked too, to show that the move stays with one entity.
    ASSERT_TRUE(editor->Sheet().SetValue("Building0.PositionX", "777"));
    EXPECT_EQ(first->GetComponent<TransformComponent>()->Position().x, 777);
    EXPECT_EQ(editor->Buildings[0].GetEntity(), first) << "a move keeps the entity";
    EXPECT_EQ(second->GetComponent<TransformComponent>()->Position().x, layout.BuildingDatas[1].PositionX);
    EXPECT_FALSE(editor->Sheet().SetValue("Building0.PositionX", "7x")) << "not a whole number";

    const std::string other = editor->Buildings[1].BuildingPrefabName;
    // The identifier is copied before the rename, because the old entity is replaced and its
    // pointer must not be used afterwards. Comparing pointers would prove little, as a new entity
    // may get the same address.
    const uint32_t oldGuid = first->Guid();
    ASSERT_TRUE(editor->Sheet().SetValue("Building0.Name", other));
    Entity* replaced = editor->Buildings[0].GetEntity();
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced->Guid(), oldGuid) << "a new entity for the new building";
    // Both buildings now have the same name, so their table ids must agree: the rename has to
    // update the id along with the prefab name.
    EXPECT_EQ(editor->Buildings[0].BuildingTableId, editor->Buildings[1].BuildingTableId);
    EXPECT_EQ(replaced->GetComponent<TransformComponent>()->Position().x, 777) << "at the same place";
    EXPECT_FALSE(editor->Sheet().SetValue("Npc0.Name", "nobody"));
}

TEST_F(TownEditorTest, TheArrowKeysSendOnePressAndOneReleaseEach) {
    auto* editor = engine::SceneObject::Create("TownDeatilEditor")->AddComponent<TownDeatilEditor>();
    std::vector<std::pair<DIRECTION_TYPE, bool>> moves;
    // Only the address of this variable is used, as the owner part of the observer's key.
    int owner = 0;
    driver.Frames(2);
    EXPECT_TRUE(moves.empty());
    editor->EditTownId = 1;
    editor->LoadEntityWorld();
    ASSERT_TRUE(WaitForWorld());
    GameEventManager::Instance().AddObserver<MoveActionEvent>(
        ObserverKey{&owner, 1}, [&](MoveActionEvent& e) { moves.emplace_back(e.Direction, e.IsPress); });
    using engine::Input;
    using engine::KeyCode;
    // BeginFrame comes before the key changes, so that they belong to the frame that is then run
    // and a held key is no longer new in the next one.
    const auto frame = [&](auto keys) {
        Input::BeginFrame();
        keys();
        driver.Frame();
    };
    frame([] { Input::SetKey(KeyCode::LEFT_ARROW, true); });
    // The left key stays down through these two frames and must not send its press again.
    frame([] {});
    frame([] {});
    // Release and press fall into the same frame. The expected list wants the release of LEFT
    // before the press of RIGHT.
    frame([] {
        Input::SetKey(KeyCode::LEFT_ARROW, false);
        Input::SetKey(KeyCode::RIGHT_ARROW, true);
    });
    frame([] { Input::SetKey(KeyCode::RIGHT_ARROW, false); });
    EXPECT_EQ(moves, (std::vector<std::pair<DIRECTION_TYPE, bool>>{{DIRECTION_TYPE::LEFT, true},
                                                                    {DIRECTION_TYPE::LEFT, false},
                                                                    {DIRECTION_TYPE::RIGHT, true},
                                                                    {DIRECTION_TYPE::RIGHT, false}}));
}

TEST_F(TownEditorTest, ASavedLayoutReloadsAsTheSameRowsWithTheEditApplied) {
    auto* editor = engine::SceneObject::Create("TownDeatilEditor")->AddComponent<TownDeatilEditor>();
    // The file goes into the test's own folder, which the teardown removes. The test does not
    // create the tools subfolder, so saving has to manage without it.
    editor->SavePath = folder / "tools" / "TownDetail.xml";
    EXPECT_FALSE(editor->SaveTown()) << "nothing loaded yet";
    editor->EditTownId = 1;
    editor->LoadEntityWorld();
    ASSERT_TRUE(WaitForWorld());
    driver.Frames(30, 0.05);
    ASSERT_FALSE(editor->Buildings.empty());
    // Npc1 is index 1 of the town's NPC list, the same entry that is changed by hand in the
    // expected rows below.
    ASSERT_TRUE(editor->Sheet().SetValue("Npc1.PositionX", "1234"));
    ASSERT_TRUE(editor->Sheet().Press("SaveTown"));

    std::string text;
    ASSERT_TRUE(engine::ReadWholeFile(editor->SavePath, text));
    bool ok = false;
    // The saved text is read back by the table row loader, and ok tells a failed read from a table
    // without rows.
    auto saved = LoadTableRows<TownDetailTable::TownDetailData>("TownDetail", text, nullptr, &ok);
    ASSERT_TRUE(ok);
    const auto& loaded = TableManager::Instance().TownDetailTableData()->Infos;
    ASSERT_EQ(saved.size(), loaded.size());
    // A copy takes the edit, so the loaded table stays as it is. The file must hold all of its
    // rows, with a difference allowed only in town 1.
    auto expected = loaded;
    for (auto& row : expected)
        if (row.Idx == 1) row.NpcDatas[1].PositionX = 1234;
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].Idx, expected[i].Idx);
        EXPECT_EQ(saved[i].TownSize, expected[i].TownSize);
        EXPECT_EQ(saved[i].BuildingDatas, expected[i].BuildingDatas);
        EXPECT_EQ(saved[i].NpcDatas, expected[i].NpcDatas);
    }
}

} // namespace

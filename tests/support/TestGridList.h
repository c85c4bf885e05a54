// A grid list of numbered entries in a window with layout switchers: used by the list tests, the layout pictures
// and the grid-scrolling benchmark.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/assets/Asset.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/widgets/BaseGridCellController.h"
#include "ui/widgets/UiCellGridGroup.h"
#include "core/resources/DataLoadManager.h"
#include "tests/support/Managers.h"

namespace grid_fixture {

inline constexpr std::string_view SlotTemplate = "TestGridSlot";
inline constexpr std::string_view WindowTemplate = "TestLayoutWindow";

/// An entry: the number its slot shows.
class TestSlotData : public UiBaseCellData {
public:
    int number = -1;
    /// Clears seen by this pooled object over its whole life.
    int clears = 0;
    void ClearData() override {
        number = -1;
        ++clears;
    }
};

/// A grid whose rows show their entries' numbers on slots from the UI template pool; a row's slots go back to the
/// pool when the row is recycled.
class TestGridCellController : public BaseGridCellController {
public:
    float GetCellSize(int) override { return CellHeight(); }

    engine::RecyclingCellView* SetCellView(int dataIndex) override {
        auto* row = static_cast<UiCellGridGroup*>(BaseGridCellController::SetCellView(dataIndex));
        if (!row) return nullptr;
        const int perRow = std::max(1, PerCellCount());
        for (int i = dataIndex * perRow; i < std::min(GetDataCount(), dataIndex * perRow + perRow); ++i) {
            const auto* entry = dynamic_cast<const TestSlotData*>(FindData(i));
            engine::Transform* slot = GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(SlotTemplate), &row->GetTransform());
            if (!slot) continue;
            if (engine::SceneObject* label = slot->Owner().Find("label"))
                label->GetComponent<engine::Label>()->SetText(entry ? std::to_string(entry->number) : "");
            row->SlotInstnaces.emplace_back(slot);
        }
        return row;
    }

    void OnCellViewWillRecycle(engine::RecyclingCellView& view) override {
        BaseGridCellController::OnCellViewWillRecycle(view);
        ClearGroupInstance(dynamic_cast<UiCellGridGroup*>(&view));
        ++rowsRecycled;
    }

    void OnCellViewInstantiated(engine::RecyclingScrollList& list, engine::RecyclingCellView& view) override {
        BaseGridCellController::OnCellViewInstantiated(list, view);
        ++rowsMade;
    }

    /// Appends `count` entries numbered on from the current count.
    void AddNumbers(int count) {
        for (int i = 0; i < count; ++i) {
            auto* entry = GetInstance<TestSlotData>();
            entry->number = GetDataCount();
            AddData(entry);
        }
    }

    /// Rows the list had to make (the rest were reused).
    int rowsMade = 0;
    /// Rows handed back for reuse.
    int rowsRecycled = 0;
};

/// The window of the layout pictures: a header and a grid list, both with portrait and landscape states.
class TestLayoutWindow : public UiBaseWindow {
public:
    TestGridCellController* grid = nullptr;

protected:
    void OnCreate() override {
        UiBaseWindow::OnCreate();
        grid = BindNode<TestGridCellController>("list");
    }
};

/// The number a slot shows, or -1.
inline int ShownNumber(const engine::Transform& slot) {
    engine::SceneObject* label = slot.Owner().Find("label");
    const std::string text = label ? label->GetComponent<engine::Label>()->Text() : std::string();
    return text.empty() ? -1 : std::stoi(text);
}

inline std::filesystem::path FixtureDir() { return std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/ui"; }

/// Puts a fixture file into the resource cache under `path`.
inline bool CacheFixture(const std::filesystem::path& file, const std::string& path, const std::string& name) {
    std::string bytes;
    if (!engine::ReadWholeFile(file, bytes)) return false;
    ResourceManager::Instance().Cached(path, std::make_shared<engine::Asset>(name, engine::AssetKind::Template, bytes,
                                                                             file.string()));
    return true;
}

/// Registers the fixture kinds and caches the slot and window templates where the UI pool and the window
/// registry look for them.
inline bool CacheGridTemplates() {
    RegisterUiComponentKinds();
    RegisterWindowKind<TestLayoutWindow>();
    RegisterSettingsKind<TestGridCellController>("TestGridCellController");
    return CacheFixture(FixtureDir() / "Prefab/Ui" / (std::string(SlotTemplate) + ".json"),
                        "Prefab/Ui/" + std::string(SlotTemplate), std::string(SlotTemplate)) &&
           CacheFixture(FixtureDir() / (std::string(WindowTemplate) + ".json"),
                        std::string(UIManager::UiTemplateFolder) + std::string(WindowTemplate), std::string(WindowTemplate));
}

/// Creates the game's scene-object pools and runs frames until the UI pool exists.
inline bool CreateUiPool(engine::testing::TestDriver& driver) {
    test_support::MakeManagers<DataLoadManager, GameObjectPoolManager>();
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    pools.StartRoutine(pools.CreateDynamicPool());
    return driver.RunUntil([&] { return pools.Pool(GameObjectPoolIds::Ui) != nullptr; }, 60);
}

/// Opens the layout window with `entries` numbered entries in its grid, reloaded at the start.
inline TestLayoutWindow* OpenLayoutWindow(engine::testing::TestDriver& driver, int entries) {
    auto* window = dynamic_cast<TestLayoutWindow*>(UIManager::Instance().CreateWindowUI(std::string(WindowTemplate), nullptr, false));
    if (!window) return nullptr;
    window->Open();
    driver.Frame();
    if (!window->grid) return nullptr;
    window->grid->Initialized();
    window->grid->AddNumbers(entries);
    window->grid->ReloadData(false);
    driver.Frame();
    return window;
}

} // namespace grid_fixture

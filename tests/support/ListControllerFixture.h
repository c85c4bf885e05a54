// A list controller on a 1000 x 1000 recycling list in a canvas, with cells that count their resets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/pool/InstancePoolManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/UiTestSupport.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"

namespace list_test {

/// An entry with a name; records what the pool held when it was cleared.
class TestCellData : public UiBaseCellData {
public:
    std::string name;
    /// Entries of this type handed out by the pool when ClearData ran (-1: never cleared).
    long usedAtClear = -1;
    void ClearData() override {
        name.clear();
        usedAtClear = static_cast<long>(InstancePoolManager::Instance().UsedCount<TestCellData>());
    }
};

class TestCellView : public BaseCellView {
public:
    int resets = 0;
    void ResetView() override { ++resets; }
};

/// Views from an identifier factory; counts them.
class TestCellController : public BaseCellController {
public:
    engine::RecyclingCellView* SetCellView(int) override {
        engine::RecyclingScrollList* list = ScrollRectEx();
        return list->GetCellView("cell", [this](engine::SceneObject& parent) {
            ++made;
            engine::SceneObject* o = engine::SceneObject::Create("Cell", &parent);
            o->AddComponent<engine::RectTransform>();
            o->AddComponent<engine::Image>();
            return o->AddComponent<TestCellView>();
        });
    }
    void SetDefaultCellSize(float size) { _defalutCellSize = size; }
    /// Appends `count` entries of `size` (the default size when negative).
    void AddEntries(int count, float size = -1) {
        for (int i = 0; i < count; ++i) {
            auto* entry = GetInstance<TestCellData>();
            if (size >= 0) entry->CellSize = size;
            entry->name = "entry" + std::to_string(GetDataCount());
            AddData(entry);
        }
    }
    int made = 0;
};

/// The list is 1000 x 1000 in a 1080 x 1920 canvas; insets 20 top and bottom, spacing 10, default cell 100.
class ListControllerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::ScreenSize::Set(1080, 1920);
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* view = engine::SceneObject::Create("List", canvas);
        rect = view->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({1000, 1000});
        view->AddComponent<engine::RectMask>();
        engine::SceneObject* content = engine::SceneObject::Create("Content", view);
        auto* contentRect = content->AddComponent<engine::RectTransform>();
        view->AddComponent<engine::ScrollRect>()->SetContent(contentRect);
        list = view->AddComponent<engine::RecyclingScrollList>();
        list->paddingTop = 20;
        list->paddingBottom = 20;
        list->spacing = 10;
        controller = view->AddComponent<TestCellController>();
        controller->SetDefaultCellSize(100);
    }

    engine::RectTransform* rect = nullptr;
    engine::RecyclingScrollList* list = nullptr;
    TestCellController* controller = nullptr;
};

} // namespace list_test

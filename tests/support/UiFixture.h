// A small UI scene for the toolkit tests: a 1080x1920 screen, one overlay canvas with a raycaster.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"

namespace uitest {

using namespace engine;

/// A rect-transform object under `parent` placed by anchors, pivot, anchored position and size delta.
inline RectTransform* MakeRect(const std::string& name, SceneObject* parent, Vector2 anchorMin = {0.5f, 0.5f},
                               Vector2 anchorMax = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f},
                               Vector2 position = {0, 0}, Vector2 size = {100, 100}) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        ScreenSize::Set(1080, 1920);
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override { Input::Reset(); }

    SceneObject* MakeCanvas(const std::string& name, int order) {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<RectTransform>();
        auto* c = o->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        o->AddComponent<GraphicRaycaster>();
        return o;
    }

    engine::testing::TestDriver driver;
    SceneObject* canvas = nullptr;
};

} // namespace uitest

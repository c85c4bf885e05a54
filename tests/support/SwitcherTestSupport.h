// Shared fixture of the layout switcher tests: a driver, a temporary preferences file, screens by size and density,
// and the exceptions the frame's boundaries log.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TempDataFolder.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ScreenSize.h"

namespace switcher_test {

class SwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.emplace("switchers");
        Screen(1080, 1920, 440);
        hook = engine::Log::AddHandler([this](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Exception || type == engine::LogType::Error) failures.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveHandler(hook);
        engine::ScreenSize::Set(1080, 1920);
        engine::ScreenSize::SetDpi(326);
        data.reset();
    }
    static void Screen(int width, int height, float dpi) {
        engine::ScreenSize::Set(width, height);
        engine::ScreenSize::SetDpi(dpi);
    }
    /// A new inactive object: add components, configure, then activate.
    static engine::SceneObject* Inactive(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent);
        o->SetActive(false);
        return o;
    }
    bool Logged(std::string_view part) const {
        for (const std::string& f : failures)
            if (f.find(part) != std::string::npos) return true;
        return false;
    }

    engine::testing::TestDriver driver;
    std::optional<engine::testing::TempDataFolder> data;
    std::vector<std::string> failures;
    int hook = 0;
};

} // namespace switcher_test

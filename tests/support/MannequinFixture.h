// The mannequin skeleton of tests/fixtures/skeletons: three bones on a root, three slots, two skins, three clips.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "engine/assets/BuiltInResources.h"

namespace fixtures {

inline std::filesystem::path SkeletonFixtures() {
    return std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/skeletons";
}

inline std::string MannequinText() {
    std::string text;
    EXPECT_TRUE(engine::ReadWholeFile(SkeletonFixtures() / "mannequin.skel", text));
    return text;
}

/// A fresh copy of the data (slot setup names are shared by every skeleton made from one copy).
inline engine::SkeletonDataPtr Mannequin() {
    auto data = engine::SkeletonData::FromJson(MannequinText(), "mannequin.skel");
    EXPECT_TRUE(data.Ok()) << data.Error();
    return data.Ok() ? data.Value() : nullptr;
}

} // namespace fixtures

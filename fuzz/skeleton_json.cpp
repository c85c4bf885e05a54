// Fuzz entry: any bytes as a skeleton file; a file that reads is written, read back to the same text, and posed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = engine::SkeletonData::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!read) return 0;
    const std::string written = engine::WriteSkeletonJson(**read);
    const auto again = engine::SkeletonData::FromJson(written, "fuzz written");
    if (!again || engine::WriteSkeletonJson(**again) != written) std::abort();
    // Every clip, looped and stepped across its end, on a skeleton of the data.
    engine::Skeleton skeleton(*read);
    engine::AnimationState state(*read);
    for (const auto& animation : (*read)->Animations()) {
        state.SetAnimation(0, animation, true);
        state.Update(animation->Duration() * 0.5f);
        state.Apply(skeleton);
        state.Update(animation->Duration() * 0.75f + 0.01f);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    return 0;
}

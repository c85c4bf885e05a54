// One world tick of 10, 51 and 200 fighters' skeletons (the sample monsters and the fighter, each on its own clip):
// time stepped and posed at once, beside posed when read and never read, and posed when read by one bone a tick;
// microseconds per tick, the ratio to the eager pose and heap allocations per tick.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/BuiltInResources.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kTick = 1.0f / 30;
constexpr int kWarmUpTicks = 300;

enum class Posing { EAGER, ON_READ_UNREAD, ON_READ_ONE_BONE };

std::vector<engine::SkeletonDataPtr> LoadFighters() {
    const std::filesystem::path actors = std::filesystem::path(CLIENT_SOURCE_DIR) / "content/Prefab/Actor";
    std::vector<engine::SkeletonDataPtr> out;
    std::vector<std::string> names{"player_fighter"};
    for (int i = 1; i <= 10; ++i) names.push_back((i < 10 ? "monster_0" : "monster_") + std::to_string(i));
    for (const std::string& name : names) {
        std::string text;
        if (!engine::ReadWholeFile(actors / name / (name + ".skel"), text)) continue;
        auto data = engine::SkeletonData::FromJson(text, name + ".skel");
        if (data.Ok()) out.push_back(data.Value());
    }
    return out;
}

struct Fighter {
    std::unique_ptr<engine::Skeleton> skeleton;
    std::unique_ptr<engine::AnimationState> state;
    engine::Bone* read = nullptr;
};

struct Figures {
    double microsPerTick = 0;
    double allocationsPerTick = 0;
    float checksum = 0;
};

Figures Run(const std::vector<engine::SkeletonDataPtr>& kinds, int count, Posing posing, int ticks) {
    std::vector<Fighter> fighters;
    for (int i = 0; i < count; ++i) {
        const engine::SkeletonDataPtr& data = kinds[static_cast<size_t>(i) % kinds.size()];
        Fighter f{std::make_unique<engine::Skeleton>(data), std::make_unique<engine::AnimationState>(data), nullptr};
        // Walkers and fighters out of step with each other, as a stage has them.
        f.state->SetAnimation(0, i % 3 ? "run" : "attack", true);
        f.state->Update(0.07f * static_cast<float>(i));
        f.read = f.skeleton->Bones().empty() ? nullptr : &f.skeleton->Bones().back();
        fighters.push_back(std::move(f));
    }
    float checksum = 0;
    const auto tick = [&] {
        for (Fighter& f : fighters) {
            f.skeleton->Update(kTick);
            f.state->Update(kTick);
            if (posing == Posing::EAGER) {
                f.state->Apply(*f.skeleton);
                f.skeleton->UpdateWorldTransform();
            } else {
                f.state->ApplyDeferred(*f.skeleton);
            }
        }
        // A bone follower or a launch point reads one bone of one skeleton in a tick.
        if (posing == Posing::ON_READ_ONE_BONE && fighters.front().read) checksum += fighters.front().read->WorldX();
    };
    for (int t = 0; t < kWarmUpTicks; ++t) tick();
    bench::allocations = 0;
    bench::countingAllocations = true;
    const auto start = Clock::now();
    for (int t = 0; t < ticks; ++t) tick();
    const auto end = Clock::now();
    bench::countingAllocations = false;
    Figures f;
    f.microsPerTick = std::chrono::duration<double, std::micro>(end - start).count() / ticks;
    f.allocationsPerTick = static_cast<double>(bench::allocations.load()) / ticks;
    // Every skeleton read once at the end, so no pose is left uncomputed by the figures' choice.
    for (Fighter& fighter : fighters)
        if (fighter.read) checksum += fighter.read->WorldY();
    f.checksum = checksum;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 20000;
    const auto kinds = LoadFighters();
    if (kinds.empty()) {
        std::fprintf(stderr, "skeleton_tick: no sample skeletons found\n");
        return 1;
    }
    std::vector<int> counts{10, 51, 200};
    if (argc > 2) counts = {std::atoi(argv[2])};
    for (int count : counts) {
        const Figures eager = Run(kinds, count, Posing::EAGER, ticks);
        const Figures unread = Run(kinds, count, Posing::ON_READ_UNREAD, ticks);
        const Figures oneBone = Run(kinds, count, Posing::ON_READ_ONE_BONE, ticks);
        std::printf("skeleton_tick: %3d skeletons | posed at once %7.2f us | posed when read, unread %6.2f us "
                    "(ratio %.2fx) | one bone read a tick %6.2f us (ratio %.2fx) | %.3f / %.3f / %.3f heap "
                    "allocations per tick | same last pose: %s\n",
                    count, eager.microsPerTick, unread.microsPerTick, eager.microsPerTick / unread.microsPerTick,
                    oneBone.microsPerTick, eager.microsPerTick / oneBone.microsPerTick, eager.allocationsPerTick,
                    unread.allocationsPerTick, oneBone.allocationsPerTick,
                    eager.checksum == unread.checksum ? "yes" : "NO");
    }
    return 0;
}

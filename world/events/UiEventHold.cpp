// UiEventHold: the run's held raises and the hold's depth.
#include "world/events/UiEventHold.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/loop/Application.h"

namespace {
/// The held raises of the current run, kept by the Application; the list keeps its room from tick to tick.
struct HeldEvents {
    int32_t depth = 0;
    std::vector<UiEventHold::Raise> raises;
};
HeldEvents& Held() { return engine::ApplicationStore<HeldEvents>(); }
} // namespace

UiEventHold::UiEventHold() { ++Held().depth; }

UiEventHold::~UiEventHold() {
    HeldEvents& held = Held();
    if (--held.depth > 0 || held.raises.empty()) return;
    // Taken out first: what an observer raises now goes to its observers at once, or to a hold it opens.
    std::vector<Raise> batch;
    batch.swap(held.raises);
    for (Raise& raise : batch) raise();
    batch.clear();
    if (held.raises.empty()) held.raises.swap(batch);
}

bool UiEventHold::Holding() { return Held().depth > 0; }

void UiEventHold::Keep(Raise raise) { Held().raises.push_back(std::move(raise)); }

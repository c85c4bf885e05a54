// StageIdleRewardView: the run's installed view of the idle field's reward icons.
#include "world/stage/StageIdleRewardView.h"

#include "engine/loop/Application.h"

namespace {
/// The view of the current run, kept by the Application.
struct InstalledView {
    std::shared_ptr<StageIdleRewardView> view;
};
} // namespace

const std::shared_ptr<StageIdleRewardView>& StageIdleRewardView::Installed() {
    return engine::ApplicationStore<InstalledView>().view;
}

void StageIdleRewardView::Install(std::shared_ptr<StageIdleRewardView> view) {
    engine::ApplicationStore<InstalledView>().view = std::move(view);
}

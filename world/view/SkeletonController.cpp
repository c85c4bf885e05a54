// SkeletonController: tick-counted playback on the engine's animation state, tints and lookups.
#include "world/view/SkeletonController.h"

#include <cctype>
#include <utility>

#include "core/math/CustomMath.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Transform.h"
#include "world/ecs/Entity.h"
#include "world/ecs/TickController.h"
#include "world/entity/TransformComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/UnitConversion.h"

namespace {

/// The running world's tick rate (30 unless a world changed it).
int32_t CurrentFps() {
    // Without a running world the base rate stands in, so lookups still give a tick count.
    if (const TickController* ticks = TickController::Running()) return ticks->FPS();
    return TickController::BaseFPS;
}

std::string ToLower(std::string_view name) {
    std::string lower(name);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold for bytes above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

SkeletonController::SkeletonController() = default;
// Runs before the members are destroyed, so a holder still finds the animation state alive when it
// writes its ticks back.
SkeletonController::~SkeletonController() { GiveBackHeld(); }

bool SkeletonController::Hold(engine::PoseHold& hold, engine::QuietStep& step, float& speed) {
    // A second holder is refused. A hidden or stopped controller is refused too, since OnFrameMove
    // would not count its ticks while held ticks are added to the frame counter.
    if (GetPoseHold() || !_isRender || !_isPlayAnimation) return false;
    engine::Skeleton* skeleton = GetSkeleton();
    // The state is asked before the hold is registered, so a refusal leaves the controller unheld.
    if (!skeleton || !State() || !State()->Hold(hold, *skeleton, step)) return false;
    SetPoseHold(&hold);
    speed = _animationSpeed;
    return true;
}

// Valid only after a Hold that returned true: it uses the state and the skeleton unchecked.
// Methods that replace either one therefore give back first.
void SkeletonController::GiveBack(const engine::QuietStep& step, uint32_t ticks) {
    SetPoseHold(nullptr);
    // Ends where single ticks would have: a counter at 10 with 5 ticks held becomes 15.
    _animationFrame += static_cast<int32_t>(ticks);
    AddMeshUpdates(ticks);
    State()->GiveBack(step, *GetSkeleton(), ticks > 0);
}

void SkeletonController::NewAnimationState() {
    const engine::SkeletonDataPtr& data = GetSkeletonData();
    // The data is compared by pointer, so only the very same shared object lets the old state be
    // reused.
    if (_hasState && data && _state.DataPtr() == data) {
        // A pooled effect spawns again with the same data: the state it had is set back as made, and the
        // animations found for it stay good.
        _state.Reset();
        return;
    }
    // The state lives inside the controller, so a tick finds it beside the controller's own fields.
    _state.Reset(data);
    // With no data State() returns null, and that is what the other methods test before touching
    // the state.
    _hasState = data != nullptr;
    // The animations found for the old state may belong to other data.
    _recentAnimations = {};
    _nextRecent = 0;
}

void SkeletonController::Initialize() {
    // Must come before the rebuild, because giving back writes into the present state and
    // skeleton.
    GiveBackHeld();
    // The skeleton is rebuilt, so bones and slots found in the old one must not be handed out again.
    _bones.clear();
    _slots.clear();
    engine::SkeletonRenderer::Initialize(true);
    _isPlayAnimation = false;
    _isRender = true;
    NewAnimationState();
    _animationFrame = 0;
    _currentAnimationTime = 0;
    _alpha = 1;
    _animationSpeed = 1;
}

void SkeletonController::Clear() {
    GiveBackHeld();
    _bones.clear();
    if (State()) State()->ClearTrack(0);
}

void SkeletonController::ResetSpineRenderer() {
    GiveBackHeld();
    NewAnimationState();
    _bones.clear();
    _slots.clear();
}

// Needs a state, so callers check State() first. Finds go round a ring of four: with slots 0 to 3
// filled, a fifth new name overwrites slot 0. A miss is not stored.
std::shared_ptr<const engine::Animation> SkeletonController::FindPlayable(std::string_view name) {
    // Names are unique within the data, so the one found lately under this very name is what a lookup finds.
    for (const auto& recent : _recentAnimations)
        if (recent && recent->Name() == name) return recent;
    auto found = State()->Data().FindAnimation(name);
    if (found) {
        _recentAnimations[_nextRecent] = found;
        _nextRecent = (_nextRecent + 1) % RecentAnimationCount;
    }
    return found;
}

void SkeletonController::PlayAnimation(std::string_view name, bool loop, float time) {
    (void)time;
    // Held ticks have to reach the counter before it is reset below; added later, they would count
    // toward the new animation.
    GiveBackHeld();
    _isPlayAnimation = true;
    Show();
    if (State()) {
        const engine::SkeletonData& data = State()->Data();
        if (name.empty()) {
            State()->ClearTrack(0);
        } else if (auto exact = FindPlayable(name)) {
            // The exact name wins over its lower-case form. A lower-case match comes straight from
            // the data and is not put among the recent animations.
            State()->SetAnimation(0, std::move(exact), loop);
        } else if (auto lower = data.FindAnimation(ToLower(name))) {
            State()->SetAnimation(0, std::move(lower), loop);
        }
    }
    _animationFrame = 0;
    // Reset along with the frame counter: OnFrameMoveWithContorlBone steps by the difference of
    // the two, and a leftover time would make its next step negative.
    _currentAnimationTime = 0;
}

void SkeletonController::AddAnimation(std::string_view name, bool loop) {
    GiveBackHeld();
    if (name.empty() || !State()) return;
    if (auto animation = FindPlayable(name)) State()->AddAnimation(0, std::move(animation), loop, 0);
}

void SkeletonController::StopAnimation() {
    GiveBackHeld();
    _isPlayAnimation = false;
    if (State()) State()->ClearTrack(0);
}

const engine::Animation* SkeletonController::CurrentAnimation() const {
    if (!State()) return nullptr;
    const engine::TrackEntryPtr entry = State()->GetCurrent(0);
    return entry ? &entry->GetAnimation() : nullptr;
}

int32_t SkeletonController::GetAnimationFrame() const {
    const engine::Animation* animation = CurrentAnimation();
    if (!animation) return 0;
    // A 2 second animation gives 60 ticks at speed 1 and 30 at speed 2. The speed is the divisor,
    // so it must not be 0.
    return CustomMath::RoundToInt(animation->Duration() * static_cast<float>(TickController::BaseFPS) /
                                  _animationSpeed);
}

// The counter does not wrap when an animation loops, so this goes negative past the end: length 60
// at tick 70 gives -10.
int32_t SkeletonController::GetRemainFrame() const { return GetAnimationFrame() - AnimationFrame(); }

bool SkeletonController::IsEndOfAnimation() const {
    const engine::Animation* animation = CurrentAnimation();
    if (!animation) return true;
    return AnimationFrame() >=
           CustomMath::RoundToInt(animation->Duration() * static_cast<float>(TickController::BaseFPS));
}

const engine::Animation* SkeletonController::FindAnimation(std::string_view name) const {
    if (name.empty() || !GetSkeletonData()) return nullptr;
    return GetSkeletonData()->FindAnimation(name).get();
}

int32_t SkeletonController::FindAnimationFrame(std::string_view name) const {
    const engine::Animation* animation = FindAnimation(name);
    if (!animation) return 0;
    // Uses the running world's rate, where GetAnimationFrame uses the base rate: in a world at 60
    // ticks, 2 seconds count as 120 here.
    return CustomMath::RoundToInt(animation->Duration() * static_cast<float>(CurrentFps()));
}

bool SkeletonController::IsContainAnimation(std::string_view name) const { return FindAnimation(name) != nullptr; }

std::string SkeletonController::GetAnimationName() const {
    const engine::Animation* animation = CurrentAnimation();
    return animation ? animation->Name() : std::string();
}

bool SkeletonController::IsLoop() const {
    if (!State()) return false;
    const engine::TrackEntryPtr entry = State()->GetCurrent(0);
    return entry && entry->Loop();
}

void SkeletonController::SetAnimationTimeScale(float scale) {
    if (State()) State()->SetTimeScale(scale);
}

void SkeletonController::SetAnimationTime(float delta) {
    if (engine::Skeleton* skeleton = GetSkeleton()) skeleton->Update(delta);
    if (State()) State()->Update(delta);
}

void SkeletonController::OnFrameMoveWithContorlBone(bool apply, const std::function<void()>& controlBone) {
    GiveBackHeld();
    if (!_isRender || !_isPlayAnimation) return;
    engine::Skeleton* skeleton = GetSkeleton();
    if (apply && skeleton && State()) {
        // Read before the increment below, so the first tick after PlayAnimation poses time 0. The
        // playback speed plays no part here.
        const float t = static_cast<float>(_animationFrame) / static_cast<float>(CurrentFps());
        // Measured from the last applied tick, so skipped ticks are caught up. At 30 ticks a
        // second, applied at frame 3 and next at frame 6, the step is 0.2 - 0.1 = 0.1 seconds.
        const float delta = t - _currentAnimationTime;
        skeleton->Update(delta);
        State()->Update(delta);
        State()->Apply(*skeleton);
        // Earlier, Apply could overwrite bones set by hand; later, the world transforms would miss
        // them.
        if (controlBone) controlBone();
        skeleton->UpdateWorldTransform();
        _currentAnimationTime = t;
    }
    ++_animationFrame;
}

void SkeletonController::Show() { SetMeshVisible(true); }
void SkeletonController::Hide() { SetMeshVisible(false); }

void SkeletonController::SetRendererAlpha(float alpha) {
    // Ticks held so far were taken while the controller was still rendered, so they are counted
    // before that can change.
    GiveBackHeld();
    _alpha = alpha;
    if (engine::Skeleton* skeleton = GetSkeleton()) skeleton->GetColor().a = alpha;
    // Zero or less stops OnFrameMove and refuses Hold. The mesh's visibility flag is left alone.
    _isRender = alpha > 0;
}

void SkeletonController::SetColorTint(engine::Color color) {
    if (!_mpb) _mpb.emplace();
    _mpb->SetColor(ColorTintProperty, color);
}

void SkeletonController::SetBlackTint(engine::Color color) {
    if (!_mpb) _mpb.emplace();
    _mpb->SetColor(BlackTintProperty, color);
    // The block goes out whole, so a colour tint set earlier but not yet applied takes effect here
    // too.
    ApplyTint();
}

void SkeletonController::ApplyTint() {
    if (_mpb) MeshRenderer().SetPropertyBlock(*_mpb);
}

engine::Bone* SkeletonController::FindBone(std::string_view name) {
    // The transparent hash lets the view be looked up without building a string. Cached pointers
    // belong to the current skeleton, hence the clearing on a rebuild.
    if (auto it = _bones.find(name); it != _bones.end()) return it->second;
    engine::Skeleton* skeleton = GetSkeleton();
    engine::Bone* bone = skeleton ? skeleton->FindBone(name) : nullptr;
    if (bone) _bones.emplace(std::string(name), bone);
    return bone;
}

engine::Slot* SkeletonController::FindSlot(std::string_view name) {
    if (auto it = _slots.find(name); it != _slots.end()) return it->second;
    engine::Skeleton* skeleton = GetSkeleton();
    engine::Slot* slot = skeleton ? skeleton->FindSlot(name) : nullptr;
    if (slot) _slots.emplace(std::string(name), slot);
    return slot;
}

engine::Vector2 SkeletonController::GetBonePosition(const Entity& entity, const engine::Bone& bone) {
    const auto* render = entity.GetComponent<RenderComponent>();
    // The transform component is only required to exist; the position itself comes from the scene
    // object's transform.
    if (!entity.HasComponent<TransformComponent>() || !render) return {};
    const engine::Transform* scene = render->ThisTransform.Get();
    if (!scene) return {};
    return scene->TransformPoint({bone.WorldX(), bone.WorldY(), 0}).XY();
}

Vector2Int SkeletonController::GetBonePoint(const Entity& entity, const engine::Bone& bone) {
    const auto* render = entity.GetComponent<RenderComponent>();
    if (!entity.HasComponent<TransformComponent>() || !render) return {};
    const engine::Transform* scene = render->ThisTransform.Get();
    if (!scene) return {};
    // Same path as GetBonePosition, with the scene point converted to whole world units at the
    // end.
    return Extensions::ToPoint(scene->TransformPoint({bone.WorldX(), bone.WorldY(), 0}));
}

// Hook order, Ref liveness, end-of-frame destroy and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"

using namespace engine;

namespace {

// Where recorders write, set only while a test of the fixture runs. Hooks that run after TearDown,
// such as those of objects the driver still holds when it goes away, find null and record nothing.
std::vector<std::string>* g_hookTrace = nullptr;

class HookRecorder : public Behaviour {
public:
    explicit HookRecorder(std::string tag) : tag_(std::move(tag)) {}
    bool throwOnUpdate = false;

protected:
    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnStart() override { Add("start"); }
    void OnUpdate() override {
        Add("update");
        // Thrown after the entry is added, so the trace shows the update even when it fails.
        if (throwOnUpdate) throw std::runtime_error("boom");
    }
    void OnAfterUpdate() override { Add("after"); }
    void OnDisable() override { Add("disable"); }
    void OnDestroy() override { Add("destroy"); }

private:
    // Entries read as tag, colon, hook, for example "a:create", so one trace can hold several
    // components in the order their hooks ran.
    void Add(const char* what) {
        if (g_hookTrace) g_hookTrace->push_back(tag_ + ":" + what);
    }
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_hookTrace = &trace; }
    void TearDown() override { g_hookTrace = nullptr; }
    std::vector<std::string> trace;
    // Declared after the trace, so it is destroyed first.
    engine::testing::TestDriver driver;
};

TEST_F(LifecycleTest, CreationRunsInsideAddAndStartBeforeFirstUpdate) {
    SceneObject* o = SceneObject::Create("A");
    o->AddComponent<HookRecorder>("a");
    // No frame has run yet, so both hooks must have been called from within AddComponent. Start
    // waits for the frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable"}));
    driver.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:after"}));
}

TEST_F(LifecycleTest, WhatAnUpdateActivatesStartsInTheSameFrameBeforeTheFramesEnd) {
    SceneObject* later = SceneObject::Create("Later");
    later->AddComponent<HookRecorder>("later");
    later->SetActive(false);
    // An update that opens something (a tap that opens a window), and a routine at the end of the frame that
    // looks for what it opened.
    struct Opener : Behaviour {
        Ref<SceneObject> target;
        void OnUpdate() override {
            // Get gives null once the target is gone. The check of ActiveSelf makes the opener act
            // once and leave an active target alone.
            if (SceneObject* t = target.Get(); t && !t->ActiveSelf()) t->SetActive(true);
        }
    };
    SceneObject::Create("Opener")->AddComponent<Opener>()->target = later;
    // Drops what the setup recorded, since the recorder was created and enabled before its object
    // was switched off. It has not started, because no frame has run.
    trace.clear();
    driver.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"later:enable", "later:start", "later:after"}))
        << "started before the after-update of the frame that enabled it (its first update is the next frame's)";
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    SceneObject* o = SceneObject::Create("A");
    o->SetActive(false);
    o->AddComponent<HookRecorder>("a");
    driver.Frame();
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    // Activation runs the held-back hooks at once, without waiting for a frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    child->AddComponent<HookRecorder>("c");
    // Lets the child start now, so that the last trace can show that enabling it again does not
    // start it a second time.
    driver.Frame();
    trace.clear();
    parent->SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"c:disable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own switch is untouched; only its state in the hierarchy follows the parent.
    // That is why activating the parent alone brings it back.
    EXPECT_TRUE(child->ActiveSelf());
    driver.Frame();
    // Still just the disable: a component under an inactive parent gets no update.
    EXPECT_EQ(trace.size(), 1u);
    parent->SetActive(true);
    driver.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"c:disable", "c:enable", "c:update", "c:after"}));
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameAndKillsRefs) {
    SceneObject* o = SceneObject::Create("A");
    auto* r = o->AddComponent<HookRecorder>("a");
    Ref<HookRecorder> ref(r);
    Ref<SceneObject> objRef(o);
    driver.Frame();
    trace.clear();
    Destroy(o);
    // Until the frame ends the object is alive for those who hold a Ref, though a search by name
    // already passes it over.
    EXPECT_TRUE(ref);
    EXPECT_EQ(driver.Find("A"), nullptr);
    driver.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(ref.Get(), nullptr);
    // The doomed object still gets its update and after-update in that frame, and is disabled
    // before it is destroyed.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "a:after", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheLoopGoesOn) {
    SceneObject* o = SceneObject::Create("A");
    auto* a = o->AddComponent<HookRecorder>("a");
    o->AddComponent<HookRecorder>("b");
    a->throwOnUpdate = true;
    int exceptions = 0;
    // The handler counts into a local by reference, so it must be removed before the test returns.
    int hook = Log::AddHandler([&](std::string_view, std::string_view, LogType t) {
        if (t == LogType::Exception) ++exceptions;
    });
    driver.Frame();
    driver.Frame();
    Log::RemoveHandler(hook);
    // One for each frame: a component that throws is not switched off and is updated again in the
    // next frame.
    EXPECT_EQ(exceptions, 2);
    // The second recorder sits on the same object, so this shows that the throw ends only the hook
    // that threw.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b:update"), 2);
}

TEST_F(LifecycleTest, SceneLoadDestroysAllButKeptObjects) {
    auto& scenes = driver.App().Scenes();
    scenes.RegisterScene("First", [](Scene&) { SceneObject::Create("Local")->AddComponent<HookRecorder>("local"); });
    scenes.RegisterScene("Second", [](Scene&) { SceneObject::Create("Fresh"); });
    scenes.LoadScene("First");
    SceneObject* kept = SceneObject::Create("Kept");
    kept->AddComponent<HookRecorder>("kept");
    // Marked before the second load, which would otherwise destroy it along with the first scene's
    // objects.
    DontDestroyOnLoad(kept);
    driver.Frame();
    trace.clear();
    scenes.LoadScene("Second");
    driver.Frame();
    EXPECT_EQ(driver.Find("Local"), nullptr);
    EXPECT_NE(driver.Find("Kept"), nullptr);
    EXPECT_NE(driver.Find("Fresh"), nullptr);
    EXPECT_EQ(scenes.ActiveScene().Name(), "Second");
    // Only the destroy entries are looked for, because the kept recorder goes on adding its own
    // updates to the trace.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "local:destroy"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "kept:destroy"), trace.end());
}

TEST_F(LifecycleTest, AsyncLoadCompletesOnTheNextFrame) {
    auto& scenes = driver.App().Scenes();
    scenes.RegisterScene("Next", [](Scene&) { SceneObject::Create("InNext"); });
    driver.Frame();
    std::shared_ptr<AsyncOperation> op;
    SceneObject* o = SceneObject::Create("Caller");
    struct Loader : Behaviour {
        // Points at the test's local, so frames may run only while that local is in scope.
        std::shared_ptr<AsyncOperation>* out;
        explicit Loader(std::shared_ptr<AsyncOperation>* o) : out(o) {}
        void OnUpdate() override {
            // Without this check, each further update before the load completes would ask for
            // another one.
            if (!*out) *out = SceneRuntime::Current().LoadSceneAsync("Next");
        }
    };
    o->AddComponent<Loader>(&op);
    driver.Frame();
    ASSERT_TRUE(op);
    // The frame that asks for the load ends with it pending; the next one completes it.
    EXPECT_FALSE(op->isDone);
    driver.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(driver.Find("InNext"), nullptr);
}

// Adds nothing to its base: the type alone is what the lookups tell apart.
class WideTransform : public Transform {};

TEST_F(LifecycleTest, ReplacingTheTransformLeavesNothingStaleInTheFrame) {
    SceneObject* o = SceneObject::Create("A");
    o->GetTransform().SetLocalPosition({3, 4, 0});
    auto* wide = o->AddComponent<WideTransform>();
    // Adding a component that is itself a transform replaces the object's transform, and the local
    // position set on the old one carries over.
    EXPECT_EQ(&o->GetTransform(), wide);
    EXPECT_EQ(wide->LocalPosition(), Vector3(3, 4, 0));
    // The old transform was queued to start; running the frame must not touch it (ASan would see it).
    driver.Frames(2);
    EXPECT_EQ(o->GetComponent<Transform>(), wide);
}

class Tagged {
public:
    virtual ~Tagged() = default;
};

// A component found through an interface it shares with no base of Component, and one that asks for its own
// kind while it is being destroyed.
class TaggedRecorder : public HookRecorder, public Tagged {
public:
    TaggedRecorder(std::string tag, HookRecorder** seenWhileDestroyed)
        : HookRecorder(std::move(tag)), seenWhileDestroyed_(seenWhileDestroyed) {}

protected:
    // This replaces the base's hook, so a destroyed TaggedRecorder leaves no "destroy" entry in
    // the trace. The result goes through a pointer because the component is gone when the test
    // looks.
    void OnDestroy() override { *seenWhileDestroyed_ = GetComponent<HookRecorder>(); }

private:
    HookRecorder** seenWhileDestroyed_;
};

TEST_F(LifecycleTest, ComponentLookupsFollowEveryAddRemovalAndTransformChange) {
    SceneObject* o = SceneObject::Create("A");
    // Asked before anything is there: the answer "none" must not outlive the next add.
    EXPECT_EQ(o->GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(o->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(o->GetComponent<WideTransform>(), nullptr);
    HookRecorder* seenWhileDestroyed = nullptr;
    auto* first = o->AddComponent<TaggedRecorder>("a", &seenWhileDestroyed);
    EXPECT_EQ(o->GetComponent<HookRecorder>(), first);
    // With two bases, the Tagged part may lie at another address than the component, so the lookup
    // must return a properly converted pointer.
    EXPECT_EQ(o->GetComponent<Tagged>(), static_cast<Tagged*>(first));
    auto* second = o->AddComponent<HookRecorder>("b");
    std::vector<HookRecorder*> seen;
    o->ForEachComponent<HookRecorder>([&](HookRecorder& r) { seen.push_back(&r); });
    // Components are visited in the order they were added.
    EXPECT_EQ(seen, (std::vector<HookRecorder*>{first, second}));

    // Replacing the transform changes the component set as well, so the earlier "none" for this
    // type must be forgotten too.
    auto* wide = o->AddComponent<WideTransform>();
    EXPECT_EQ(o->GetComponent<WideTransform>(), wide);
    EXPECT_EQ(o->GetComponent<Transform>(), wide);

    // A destroyed component is found until the end of its frame, not by its own OnDestroy, and never after.
    Destroy(first);
    EXPECT_EQ(o->GetComponent<HookRecorder>(), first);
    Ref<HookRecorder> gone(first);
    driver.Frame();
    ASSERT_FALSE(gone);
    // During its own destruction the first recorder is passed over, and the lookup goes on to the
    // next of the kind instead of giving null.
    EXPECT_EQ(seenWhileDestroyed, second);
    EXPECT_EQ(o->GetComponent<HookRecorder>(), second);
    // The remaining recorder is not Tagged, so the answer found earlier must turn back into null.
    EXPECT_EQ(o->GetComponent<Tagged>(), nullptr);
    seen.clear();
    o->ForEachComponent<HookRecorder>([&](HookRecorder& r) { seen.push_back(&r); });
    EXPECT_EQ(seen, (std::vector<HookRecorder*>{second}));
}

TEST_F(LifecycleTest, FindsByPathAndSiblingOrder) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("A", root);
    SceneObject* b = SceneObject::Create("B", root);
    SceneObject::Create("Leaf", b);
    EXPECT_EQ(driver.Find("Root/B/Leaf")->Name(), "Leaf");
    EXPECT_EQ(driver.Find("Root/C"), nullptr);
    // B moves from index 1 to 0, which pushes A from 0 to 1.
    b->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
}

} // namespace

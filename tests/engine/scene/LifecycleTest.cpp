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

// Records the order in which component hooks run and compares it with the expected sequence.
// Recorder components append "tag:hook" strings through this pointer, which the fixture aims at
// its own vector for the length of one test. Tests create objects, step the driver, and often
// clear the trace first so that only the hooks of the step in question remain. Other tests check
// scene loads, weak references, transform replacement and lookup by path.
std::vector<std::string>* g_trace = nullptr;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    bool throwOnUpdate = false;

protected:
    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnStart() override { Add("start"); }
    void OnUpdate() override {
        Add("update");
        // The entry is added before the throw, so a failing update still shows in the trace.
        if (throwOnUpdate) throw std::runtime_error("boom");
    }
    void OnAfterUpdate() override { Add("after"); }
    void OnDisable() override { Add("disable"); }
    void OnDestroy() override { Add("destroy"); }

private:
    void Add(const char* what) {
        if (g_trace) g_trace->push_back(tag_ + ":" + what);
    }
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    // This runs before the fixture's members are destroyed, so a hook called while the driver goes
    // finds a null pointer and writes nothing.
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    engine::testing::TestDriver driver;
};

TEST_F(LifecycleTest, CreationRunsInsideAddAndStartBeforeFirstUpdate) {
    SceneObject* o = SceneObject::Create("A");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable"}));
    driver.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:after"}));
}

TEST_F(LifecycleTest, WhatAnUpdateActivatesStartsInTheSameFrameBeforeTheFramesEnd) {
    SceneObject* later = SceneObject::Create("Later");
    // The object is still active here, so create and enable run now, and the deactivation below
    // adds disable. Start has not run yet, which is why it can appear in the frame under test.
    later->AddComponent<Recorder>("later");
    later->SetActive(false);
    // An update that opens something (a tap that opens a window), and a routine at the end of the frame that
    // looks for what it opened.
    struct Opener : Behaviour {
        Ref<SceneObject> target;
        void OnUpdate() override {
            // The ActiveSelf check limits this to one activation; later updates find the target
            // already active.
            if (SceneObject* t = target.Get(); t && !t->ActiveSelf()) t->SetActive(true);
        }
    };
    SceneObject::Create("Opener")->AddComponent<Opener>()->target = later;
    // Drops the create, enable and disable entries of the setup.
    trace.clear();
    driver.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"later:enable", "later:start", "later:after"}))
        << "started before the after-update of the frame that enabled it (its first update is the next frame's)";
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    SceneObject* o = SceneObject::Create("A");
    // Deactivating before the component is added is what holds back create; on an active object it
    // would run inside AddComponent.
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    driver.Frame();
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:create", "a:enable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    child->AddComponent<Recorder>("c");
    driver.Frame();
    trace.clear();
    // Only the effective state of the child changes. Its own flag stays set, so reactivating the
    // parent is enough to bring it back.
    parent->SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"c:disable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    driver.Frame();
    EXPECT_EQ(trace.size(), 1u);
    parent->SetActive(true);
    driver.Frame();
    // Neither create nor start appears again: both ran before the parent was switched off, and
    // each happens once in a component's life.
    EXPECT_EQ(trace, (std::vector<std::string>{"c:disable", "c:enable", "c:update", "c:after"}));
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameAndKillsRefs) {
    SceneObject* o = SceneObject::Create("A");
    auto* r = o->AddComponent<Recorder>("a");
    Ref<Recorder> ref(r);
    Ref<SceneObject> objRef(o);
    driver.Frame();
    trace.clear();
    // The object is only marked here. Lookup by name skips it at once, but references still hold
    // and it gets one more update and after-update before disable and destroy run at the end of
    // the frame.
    Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_EQ(driver.Find("A"), nullptr);
    driver.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "a:after", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheLoopGoesOn) {
    SceneObject* o = SceneObject::Create("A");
    auto* a = o->AddComponent<Recorder>("a");
    o->AddComponent<Recorder>("b");
    // The throwing component was added ahead of "b" on the same object. Two exceptions in two
    // frames show that it is updated again after failing, and two "b:update" entries that its
    // neighbour loses no turn.
    a->throwOnUpdate = true;
    int exceptions = 0;
    int hook = Log::AddHandler([&](std::string_view, std::string_view, LogType t) {
        if (t == LogType::Exception) ++exceptions;
    });
    driver.Frame();
    driver.Frame();
    // The handler captures a local by reference, so it must be removed before the test returns.
    Log::RemoveHandler(hook);
    EXPECT_EQ(exceptions, 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "b:update"), 2);
}

TEST_F(LifecycleTest, SceneLoadDestroysAllButKeptObjects) {
    auto& scenes = driver.App().Scenes();
    scenes.RegisterScene("First", [](Scene&) { SceneObject::Create("Local")->AddComponent<Recorder>("local"); });
    scenes.RegisterScene("Second", [](Scene&) { SceneObject::Create("Fresh"); });
    scenes.LoadScene("First");
    SceneObject* kept = SceneObject::Create("Kept");
    kept->AddComponent<Recorder>("kept");
    DontDestroyOnLoad(kept);
    driver.Frame();
    // Whatever destroy entries are found below therefore come from the second load.
    trace.clear();
    scenes.LoadScene("Second");
    driver.Frame();
    EXPECT_EQ(driver.Find("Local"), nullptr);
    EXPECT_NE(driver.Find("Kept"), nullptr);
    EXPECT_NE(driver.Find("Fresh"), nullptr);
    EXPECT_EQ(scenes.ActiveScene().Name(), "Second");
    // The trace is searched rather than compared whole, since the kept component's ordinary
    // updates are recorded in it too.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "local:destroy"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "kept:destroy"), trace.end());
}

TEST_F(LifecycleTest, AsyncLoadCompletesOnTheNextFrame) {
    auto& scenes = driver.App().Scenes();
    scenes.RegisterScene("Next", [](Scene&) { SceneObject::Create("InNext"); });
    driver.Frame();
    // Held by the test, so the operation can still be read after the component that asked for it
    // is gone.
    std::shared_ptr<AsyncOperation> op;
    SceneObject* o = SceneObject::Create("Caller");
    struct Loader : Behaviour {
        std::shared_ptr<AsyncOperation>* out;
        explicit Loader(std::shared_ptr<AsyncOperation>* o) : out(o) {}
        void OnUpdate() override {
            // The null check makes the request once; without it each update would ask for another
            // load and replace the operation being watched.
            if (!*out) *out = SceneRuntime::Current().LoadSceneAsync("Next");
        }
    };
    o->AddComponent<Loader>(&op);
    driver.Frame();
    ASSERT_TRUE(op);
    // The request was made during this frame's update, and the load is not carried out until the
    // following frame.
    EXPECT_FALSE(op->isDone);
    driver.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(driver.Find("InNext"), nullptr);
}

class WideTransform : public Transform {};

TEST_F(LifecycleTest, ReplacingTheTransformLeavesNothingStaleInTheFrame) {
    SceneObject* o = SceneObject::Create("A");
    o->GetTransform().SetLocalPosition({3, 4, 0});
    // Adding a component derived from Transform replaces the object's transform and carries the
    // local position over. A reference taken from GetTransform earlier would still name the old
    // one, so the checks below ask for it afresh.
    auto* wide = o->AddComponent<WideTransform>();
    EXPECT_EQ(&o->GetTransform(), wide);
    EXPECT_EQ(wide->LocalPosition(), Vector3(3, 4, 0));
    // The old transform was queued to start; running the frame must not touch it (ASan would see it).
    driver.Frames(2);
    EXPECT_EQ(o->GetComponent<Transform>(), wide);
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

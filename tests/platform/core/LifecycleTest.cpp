/*
 * Records the life-cycle calls of components in the order they happen and compares them with the
 * expected sequence. Probes write lines such as "p.Awake" through a file-wide pointer to a list
 * owned by the fixture, which sets the pointer when it is made and clears it when it goes.
 * Spawning components make probes at chosen points of a frame, so the same list shows when new
 * objects wake, start and first update. Tests move the engine on by whole frames and may empty the
 * list in between to look at one step alone. Further cases cover destruction, exceptions, pause
 * and quit, scene changes and per-engine statics.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "support/EngineFixture.h"

using namespace vel;

namespace {

std::vector<std::string>* journal = nullptr;  // null once the test's own list is gone

void Note(const std::string& line) {
    if (journal) journal->push_back(line);
}

struct Probe : Component {
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    std::string tag;
    bool throwInUpdate = false;
    int updates = 0;
    void Awake() override { Note(tag + ".Awake"); }
    void OnEnable() override { Note(tag + ".OnEnable"); }
    void Start() override { Note(tag + ".Start"); }
    void Update() override {
        ++updates;
        Note(tag + ".Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

/// Makes another object during its first Update.
struct Spawner : Component {
    void Update() override {
        if (done) return;
        done = true;
        // The journal shows the component's tag "late", not the object's name "child".
        GameObject::Create("child").AddComponent<Probe>("late");
    }
    bool done = false;
};

class Lifecycle : public test::EngineTest {
protected:
    Lifecycle() { journal = &lines; }
    // Runs before the list and the base fixture are destroyed, so a probe called during the base's
    // tear-down finds null instead of a dead list.
    ~Lifecycle() override { journal = nullptr; }
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(Lifecycle, OrderAwakeEnableStartUpdateAndStartOnce) {
    auto& p = engine().CreateObject("a").AddComponent<Probe>();
    // No frame has run yet: on an active object AddComponent itself leads to Awake and OnEnable,
    // while Start waits for the first frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    engine().RunFrames(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
    lines.clear();
    // Switching off and on repeats only OnDisable and OnEnable; Awake and Start are not called a
    // second time.
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    engine().Tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    auto& o = engine().CreateObject("a");
    o.SetActive(false);
    o.AddComponent<Probe>();
    engine().RunFrames(2);
    // Not even Awake is called while the object is inactive. Activation later brings the whole
    // sequence, with Start and the first Update in the next frame.
    EXPECT_TRUE(lines.empty());
    o.SetActive(true);
    engine().Tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(Lifecycle, ObjectMadeDuringAFrameStartsBeforeItsFirstUpdateOnTheNextFrame) {
    engine().CreateObject("spawner").AddComponent<Spawner>();
    // The spawner makes the object in this frame's Update. The new probe wakes at once, but its
    // Start and first Update belong to the next Tick.
    engine().Tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    engine().Tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

/// Makes a "late" object from the call it is told, once.
struct SpawnFrom : Component {
    explicit SpawnFrom(std::string in) : spawnIn(std::move(in)) {}
    std::string spawnIn;
    bool done = false;
    void Spawn(const char* call) {
        if (done || spawnIn != call) return;
        done = true;
        GameObject::Create("late").AddComponent<Probe>("late");
    }
    // Without the wait, Spawn would still run inside Start, because a routine's first step runs
    // within StartCoroutine.
    Routine Later() {
        co_await NextFrame();
        Spawn("routine");
    }
    void Start() override {
        Spawn("Start");
        if (spawnIn == "routine") StartCoroutine(Later());
    }
    void Update() override { Spawn("Update"); }
};

TEST_F(Lifecycle, ObjectsMadeAtAnyPointOfAFrameWakeAtOnceAndStartOnceBeforeTheirFirstUpdate) {
    for (const char* call : {"Start", "Update", "routine"}) {
        SCOPED_TRACE(call);
        lines.clear();
        engine().CreateObject("spawner").AddComponent<SpawnFrom>(call);
        engine().RunFrames(4);
        // The range below reads three lines, and a fourth shows that at least one Update followed.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                  (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start"}));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "late.Start"), 1);
        // Which frame brings the first Update may depend on where the object was made, so the
        // count is not fixed. All lines after the first three must be updates: 6 lines would need
        // 6 - 3 = 3 of them.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "late.Update"), static_cast<long>(lines.size()) - 3);
        for (GameObject* root : std::vector<GameObject*>(engine().roots())) engine().Destroy(root);
        engine().FlushDestruction();
        journal = nullptr;  // the destroyed probes' last calls are not part of the next case
        engine().Tick();
        journal = &lines;
    }
}

// Destroying the parent takes its child along: the reference to the child's component reads null
// as well, before any of its last calls has run.
TEST_F(Lifecycle, DestroyIsDeferredButRefsReadNullAtOnce) {
    auto& o = engine().CreateObject("a");
    auto& child = engine().CreateObject("b", &o.transform());
    auto& p = child.AddComponent<Probe>();
    Ref<GameObject> ro(o);
    Ref<Probe> rp(p);
    engine().Tick();
    lines.clear();
    engine().Destroy(&o);
    EXPECT_TRUE(ro == nullptr);
    EXPECT_TRUE(rp == nullptr);
    EXPECT_TRUE(rp.IsDangling());
    // Using a dangling reference throws an error that can be caught, even though the component's
    // memory is not yet released.
    EXPECT_THROW((void)rp->tag, NullReferenceError);
    EXPECT_EQ(engine().Find("a"), nullptr);
    EXPECT_TRUE(lines.empty());
    engine().Tick();  // no Update for a destroyed object; the sweep runs its last calls
    EXPECT_EQ(lines, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(engine().objectCount(), 0u);
}

TEST_F(Lifecycle, ExceptionInAComponentIsLoggedWithItsObjectAndTheGameGoesOn) {
    auto& bad = engine().CreateObject("bad").AddComponent<Probe>();
    bad.throwInUpdate = true;
    bad.tag = "bad";
    auto& good = engine().CreateObject("good").AddComponent<Probe>();
    engine().RunFrames(3);
    EXPECT_EQ(good.updates, 3);
    // A component that throws is not switched off: three frames give three updates and three
    // logged errors.
    EXPECT_EQ(bad.updates, 3);
    EXPECT_EQ(Errors("boom"), 3u);
    EXPECT_GE(Errors("'bad'"), 3u);
}

TEST_F(Lifecycle, PausedAndQuitReachEveryAwakeComponent) {
    struct App : Component {
        int pauses = 0, quits = 0;
        void OnApplicationPause(bool p) override { pauses += p ? 1 : 0; }
        void OnApplicationQuit() override { ++quits; }
    };
    auto& a = engine().CreateObject("a").AddComponent<App>();
    engine().NotifyPause(true);
    engine().NotifyQuit();
    // The second notice must not reach the component again, so the count stays at one. Pauses
    // count only calls with true.
    engine().NotifyQuit();
    EXPECT_EQ(a.pauses, 1);
    EXPECT_EQ(a.quits, 1);
}

TEST_F(Lifecycle, NewSceneKeepsOnlyObjectsMarkedToSurvive) {
    auto& kept = engine().CreateObject("kept");
    // Only the root is marked to survive; the child is kept because it hangs below it.
    engine().CreateObject("child", &kept.transform());
    engine().DontDestroyOnLoad(kept);
    engine().CreateObject("scene object");
    engine().BeginNewScene("Next");
    EXPECT_NE(engine().Find("kept"), nullptr);
    EXPECT_NE(engine().Find("kept/child"), nullptr);
    EXPECT_EQ(engine().Find("scene object"), nullptr);
    EXPECT_EQ(engine().activeSceneName(), "Next");
}

TEST_F(Lifecycle, StaticsBelongToTheirEngine) {
    struct Counter { int value = 0; };
    engine().Static<Counter>().value = 5;
    EXPECT_EQ(engine().Static<Counter>().value, 5);
    // No static of type int was asked for in this engine, and asking whether there is one must not
    // create it.
    EXPECT_FALSE(engine().HasStatic<int>());
}

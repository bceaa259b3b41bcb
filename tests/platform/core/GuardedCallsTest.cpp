// Whatever game code throws from a call the engine makes is logged with the component and its
// object, and the frame loop goes on.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Methods.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Routine.h"
#include "platform/scene/Animator.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "../ui/UiFixture.h"

using namespace vel;

namespace {

[[noreturn]] void Boom() { throw std::runtime_error("boom"); }

/// Throws from the life-cycle call it is told, and from its method "Fail".
struct Thrower : Component {
    // Without an argument no life-cycle call throws, so cases that fail later, such as the routine
    // or the timer, can use the component as a plain owner.
    explicit Thrower(std::string in = {}) : throwIn(std::move(in)) {}
    std::string throwIn;
    void Check(const char* call) const {
        if (throwIn == call) Boom();
    }
    void Awake() override { Check("Awake"); }
    void OnEnable() override { Check("OnEnable"); }
    void Start() override { Check("Start"); }
    void Update() override { Check("Update"); }
    void OnDisable() override { Check("OnDisable"); }
    void OnDestroy() override { Check("OnDestroy"); }
    void Methods(MethodVisitor& m) override { m("Fail", [] { Boom(); }); }
};

struct Bystander : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

// The first step of a routine runs inside StartCoroutine; waiting a frame first makes the
// exception leave from a step the engine resumes, not from the arranging code.
Routine FailNextFrame() {
    co_await NextFrame();
    Boom();
}

class GuardedCalls : public test::UiTest {
public:
    // The cases below arrange through these.
    using UiTest::engine;
    using UiTest::MakeButton;
};

}  // namespace

// All cases share one engine. Each makes a culprit and a bystander, arranges one kind of throw,
// runs 120 frames, checks the bystander's updates and the log, then empties the scene for the next
// case.
TEST_F(GuardedCalls, EveryKindOfCallThatThrowsIsLoggedWithItsObjectAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(GuardedCalls&, GameObject& culprit)> arrange;
        // Work posted to the main thread has no object, so that case replaces the default with the
        // words that tell where the call came from.
        const char* named = "Culprit";  ///< what the error line must name besides the exception
    };
    // Builds the arranging function for one life-cycle call. OnDisable and OnDestroy come with
    // destruction, so those two cases destroy the object straight away. Both values are captured
    // by copy because the returned function outlives this call.
    auto lifeCycle = [](const char* call, bool destroy) {
        return [call, destroy](GuardedCalls& t, GameObject& o) {
            o.AddComponent<Thrower>(call);
            if (destroy) t.engine().Destroy(&o);
        };
    };
    const Case cases[] = {
        {"Awake", lifeCycle("Awake", false)},
        {"OnEnable", lifeCycle("OnEnable", false)},
        {"Start", lifeCycle("Start", false)},
        {"Update", lifeCycle("Update", false)},
        {"OnDisable", lifeCycle("OnDisable", true)},
        {"OnDestroy", lifeCycle("OnDestroy", true)},
        {"routine step", [](GuardedCalls&, GameObject& o) { o.AddComponent<Thrower>().StartCoroutine(FailNextFrame()); }},
        {"scheduler entry", [](GuardedCalls&, GameObject& o) { o.AddComponent<Thrower>().Invoke("Fail", 0.02f); }},
        {"reactive timer", [](GuardedCalls&, GameObject& o) {
             (void)Observable::Timer(0.02, [] { Boom(); }).AddTo(o.AddComponent<Thrower>());
         }},
        {"tween completion", [](GuardedCalls&, GameObject& o) {
             Tween::MoveX(o.transform(), 1, 0.05f).OnComplete([] { Boom(); });
         }},
        {"skeleton animation completion", [](GuardedCalls& t, GameObject& o) {
             auto& figure = o.AddComponent<SkeletonAnimation>();
             figure.skeletonDataAsset = {"Skeletons/Sample"};
             // This frame runs before the bystander's count is read, so it is not part of the 120
             // frames compared below.
             t.engine().RunFrames(1);
             TrackEntry* entry = figure.state().SetAnimation(0, "Wave", false);
             // A failed ASSERT leaves only this lambda, which is enough to keep the null entry
             // from being dereferenced; the loop still runs the case's frames.
             ASSERT_NE(entry, nullptr);
             entry->Complete = [](TrackEntry&) { Boom(); };
         }},
        {"keyframe clip end binding", [](GuardedCalls&, GameObject& o) {
             // The binding carries just a method name, so the object needs a component that offers
             // "Fail".
             o.AddComponent<Thrower>();
             auto& animator = o.AddComponent<Animator>();
             KeyframeClip hop;
             hop.name = "Hop";
             hop.duration = 0.05f;
             MethodBinding fail;
             fail.method = "Fail";
             hop.onEnd.push_back(fail);
             animator.clips.push_back(hop);
             animator.Play("Hop");
         }},
        {"button click listener", [](GuardedCalls& t, GameObject&) {
             // Here the button itself bears the name the log must show. The tap below goes to the
             // same point the button is placed at.
             t.MakeButton("Culprit", {360, 640}, {200, 100}, nullptr).onClick.AddListener([] { Boom(); });
             t.engine().input().Play(std::make_shared<ScriptedInput>(ScriptedInput().Tap({360, 640})));
         }},
        {"work posted from another thread", [](GuardedCalls& t, GameObject&) { t.engine().Post([] { Boom(); }); },
         "posted to the main thread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& culprit = engine().CreateObject("Culprit");
        auto& bystander = engine().CreateObject("Bystander").AddComponent<Bystander>();
        // Cleared before arranging, not after: Awake and OnEnable already throw inside
        // AddComponent, and their error lines must be kept while those of the previous case must
        // not.
        log().ring().Clear();
        c.arrange(*this, culprit);
        int before = bystander.updates;
        engine().RunFrames(120);
        // One update for each frame run: a throw that cut a frame short would leave the bystander
        // behind.
        EXPECT_EQ(bystander.updates - before, 120);
        std::size_t named = 0;
        for (const LogLine& line : log().Lines())
            if (line.level == LogLevel::Error && line.text.find("boom") != std::string::npos &&
                line.text.find(c.named) != std::string::npos)
                ++named;
        // At least one, since a component that throws from Update does so again on every frame.
        EXPECT_GE(named, 1u) << "no error line names both the exception and " << c.named;
        // Loops over a copy because destroying objects may change the engine's own list. The
        // canvas is kept for the next case.
        for (GameObject* root : std::vector<GameObject*>(engine().roots()))
            if (root != &canvas()) engine().Destroy(root);
        // With the canvas kept, its widgets have to go one by one, or a button named "Culprit"
        // would stay for later cases.
        for (Transform* widget : std::vector<Transform*>(canvas().transform().children())) engine().Destroy(&widget->gameObject());
        // Destruction is deferred; this frame carries it out before the next case makes its
        // objects.
        engine().Tick();
    }
}

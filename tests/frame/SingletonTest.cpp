/*
 * Pins down the life cycle of three singleton kinds: a persistent service built from a template, a
 * scene service made on demand, and a lazy one. Small test types derive from each base, and two of
 * them record what happens in their awake hook; the tests then create, destroy and reload through
 * the engine and ask Instance() again. Marking an object for destruction and carrying it out are
 * separate steps, so tests that need a service really gone run a Tick after Destroy.
 */
#include <string>

#include <gtest/gtest.h>

#include "frame/Singleton.h"
#include "frame/SingletonMono.h"
#include "frame/SingletonMonoDontDestroy.h"
#include "platform/core/Fields.h"
#include "platform/core/Registry.h"
#include "support/EngineFixture.h"

namespace FrameTest {

/// A persistent service made from tests/fixtures/frame/Managers/TestService.json.
class TestService : public SingletonMonoDontDestroy<TestService> {
public:
    std::string greeting;
    TestService* seenInAwake = nullptr;
    void Fields(vel::FieldVisitor& f) override { f("greeting", greeting); }

protected:
    void OnAwake() override { seenInAwake = Instance(); }  // reaching itself must not hang or recurse
};

// Neither registered as a component nor given a template, so Instance() has nothing to build it
// from.
class MissingService : public SingletonMonoDontDestroy<MissingService> {};

class SceneService : public SingletonMono<SceneService> {
public:
    int awakes = 0;

protected:
    void OnAwake() override { ++awakes; }
};

class Lazy : public Singleton<Lazy> {};

}  // namespace FrameTest

VEL_REGISTER_COMPONENT(FrameTest::TestService);
VEL_REGISTER_COMPONENT(FrameTest::SceneService);

using namespace FrameTest;

namespace {
class Singletons : public vel::test::EngineTest {
protected:
    // Adds the fixture folder as an asset root, so that the template under Managers/ can be found.
    Singletons() { engine().AddAssetRoot(std::string(VELMORA_TEST_FIXTURES) + "/frame"); }
};
}  // namespace

TEST_F(Singletons, PersistentServiceComesFromItsTemplateOnceAndSurvivesSceneLoads) {
    TestService* service = TestService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->greeting, "from the template");
    EXPECT_EQ(service->seenInAwake, service);
    EXPECT_EQ(service->gameObject().name(), "(singleton) TestService");
    EXPECT_EQ(TestService::Instance(), service);
    engine().BeginNewScene("Next");
    EXPECT_EQ(TestService::Instance(), service);
    EXPECT_EQ(engine().FindObjectsOfType<TestService>().size(), 1u);
}

TEST_F(Singletons, DestroyedPersistentServiceMeansQuittingAndReturnsNull) {
    TestService* service = TestService::Instance();
    engine().Destroy(&service->gameObject());
    // Destroy only marks the object; the quitting flag is read after the Tick that removes it.
    engine().Tick();
    EXPECT_TRUE(TestService::ApplicationIsQuitting());
    EXPECT_EQ(TestService::Instance(), nullptr);
}

TEST_F(Singletons, ServiceFoundInASceneSurvivesWhenKeptAndAStrayCopyEndsNothing) {
    vel::GameObject& placed = engine().CreateObject("placed");
    auto& found = placed.AddComponent<TestService>();
    engine().DontDestroyOnLoad(placed);
    EXPECT_EQ(TestService::Instance(), &found);
    engine().BeginNewScene("Next");
    engine().Tick();
    EXPECT_EQ(TestService::Instance(), &found) << "kept across the load, not made again from the template";

    // A second copy neither replaces the registered one nor, when destroyed, sets the quitting
    // flag, which would make Instance() return null from then on.
    auto& stray = engine().CreateObject("stray").AddComponent<TestService>();
    EXPECT_EQ(TestService::Instance(), &found);
    engine().Destroy(&stray.gameObject());
    engine().Tick();
    EXPECT_FALSE(TestService::ApplicationIsQuitting()) << "only the registered instance ends the service";
    EXPECT_EQ(TestService::Instance(), &found);
}

TEST_F(Singletons, InstanceWaitingToBeDestroyedIsNotLive) {
    auto& old = engine().CreateObject("scene copy").AddComponent<TestService>();
    ASSERT_EQ(TestService::Instance(), &old);
    engine().Destroy(&old.gameObject());  // marked; it goes at the end of the frame
    // The marked copy still exists here, since no Tick has run, yet Instance() passes it over and
    // builds a new one from the template. The later Tick removes a copy that is no longer
    // registered, so it must not count as quitting.
    TestService* now = TestService::Instance();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, &old);
    EXPECT_EQ(now->gameObject().name(), "(singleton) TestService");
    engine().Tick();
    EXPECT_FALSE(TestService::ApplicationIsQuitting()) << "the old copy was no longer the registered one";
    EXPECT_EQ(TestService::Instance(), now);
}

TEST_F(Singletons, MissingTemplateIsAPackagingErrorThatEndsTheRun) {
    EXPECT_EQ(MissingService::Instance(), nullptr);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_NE(engine().fatalError().find("Managers/MissingService"), std::string::npos);
    EXPECT_EQ(Errors("Managers/MissingService"), 1u);
}

TEST_F(Singletons, SceneServiceIsMadeOnDemandAndASecondCopyDestroysItself) {
    EXPECT_TRUE(SceneService::IsNull());
    SceneService& made = SceneService::Instance();
    // Kept as a value because `made` dies with its scene; an id also tells the two services apart
    // if the new one lands at the same address.
    auto firstId = made.GetInstanceID();
    EXPECT_EQ(made.gameObject().name(), "SceneService");
    EXPECT_EQ(&SceneService::Instance(), &made);
    auto& extra = engine().CreateObject("extra").AddComponent<SceneService>();
    // No Tick has run: the extra copy already counts as destroyed when AddComponent returns.
    EXPECT_TRUE(extra.IsDestroyed());
    EXPECT_EQ(made.awakes, 1);
    engine().BeginNewScene("Next");
    EXPECT_TRUE(SceneService::IsNull());
    EXPECT_NE(SceneService::Instance().GetInstanceID(), firstId);
}

TEST_F(Singletons, LazySingletonWarnsAfterShutdown) {
    Lazy* lazy = Lazy::Instance();
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->gameObject().name(), "FrameTest.Lazy (Singleton)");
    engine().NotifyQuit();
    EXPECT_EQ(Lazy::Instance(), nullptr);
    EXPECT_EQ(Logged("[Singleton] Instance 'FrameTest.Lazy' already destroyed. Returning null."), 1u);
}

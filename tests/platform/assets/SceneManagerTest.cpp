/*
 * Checks how SceneManager replaces the objects of one scene with those of another. LoadScene and
 * LoadSceneAsync only queue the work, and the engine does it during later Ticks: old objects go
 * unless marked with DontDestroyOnLoad, the new ones are built, then sceneLoaded listeners hear
 * the name. A listener belongs to a component and is skipped once that owner is gone.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "AssetsTestComponents.h"
#include "platform/assets/SceneManager.h"

using namespace vel;
using AssetsTest::Hinge;
using AssetsTest::Lock;

namespace {

class Scenes : public test::AssetsTest {
protected:
    /// Subscribes a listener owned by a component on `owner`; returns the list of scenes it heard.
    std::shared_ptr<std::vector<std::string>> Listen(GameObject& owner) {
        // Shared between the caller and the listener, so the list can still be read after the
        // owning object is destroyed.
        auto heard = std::make_shared<std::vector<std::string>>();
        auto& c = owner.AddComponent<Lock>();
        SceneManager::sceneLoaded().Add(&c, [heard](const Scene& s) { heard->push_back(s.name); });
        return heard;
    }
};

}  // namespace

TEST_F(Scenes, LoadDestroysAllButKeptObjectsAndNotifiesOnce) {
    GameObject& kept = engine().CreateObject("Kept");
    engine().DontDestroyOnLoad(kept);
    // Only the parent is marked as kept; the child must survive because it hangs below it.
    GameObject& keptChild = engine().CreateObject("Child", &kept.transform());
    // A Ref tests false once its object is destroyed, so it can be checked after the load, where a
    // raw pointer would dangle.
    Ref<GameObject> temp = &engine().CreateObject("Temp");
    auto heard = Listen(kept);
    auto goneListener = Listen(*temp);

    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_TRUE(temp) << "nothing changes before the SceneLoad phase";
    engine().Tick();
    EXPECT_FALSE(temp);
    EXPECT_EQ(engine().Find("Kept"), &kept);
    EXPECT_EQ(engine().Find("Kept/Child"), &keptChild);
    ASSERT_NE(engine().Find("Keeper"), nullptr);
    EXPECT_NE(engine().Find("Board/Cell"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(*heard, std::vector<std::string>{"First"});
    EXPECT_TRUE(goneListener->empty()) << "a listener whose owner is gone is skipped";
    // Further frames must not announce the same load again.
    engine().RunFrames(3);
    EXPECT_EQ(heard->size(), 1u);

    // The name is First both times, so only the id can show that a reload took place.
    int firstId = SceneManager::GetActiveScene().id;
    ASSERT_TRUE(SceneManager::LoadScene("First"));  // reloading makes fresh objects
    GameObject* oldKeeper = engine().Find("Keeper");
    engine().Tick();
    EXPECT_NE(SceneManager::GetActiveScene().id, firstId);
    EXPECT_EQ(engine().FindObjectsOfType<Lock>().size(), 2u) << "the kept listener's and the new Keeper's";
    EXPECT_NE(engine().Find("Keeper"), oldKeeper);
    EXPECT_EQ(heard->size(), 2u);
}

TEST_F(Scenes, AsyncLoadCompletesOverFramesAndResolvesAbsolutePaths) {
    engine().CreateObject("Old");
    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_NE(op, nullptr);
    int completions = 0;
    // The checks inside run at completion: by then the operation counts as done and the new scene
    // is already the active one.
    op->OnCompleted([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.isDone());
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    });
    std::vector<float> progress;
    int frames = 0;
    // The limit of ten frames makes a load that never ends fail the test and not hang it.
    while (!op->isDone() && frames < 10) {
        engine().Tick();
        ++frames;
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GT(frames, 1) << "an asynchronous load takes more than one frame";
    // Progress may stand still but never fall, starts below 1 and reaches exactly 1 in the frame
    // that finishes.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine().Find("Old"), nullptr);
    auto* panel = engine().Find("Panel")->GetComponent<Hinge>();
    GameObject* light = engine().Find("Light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(panel->handle.get(), light) << "a reference to another root of the scene, by absolute path";
    EXPECT_EQ(panel->lock.get(), light->GetComponent<Lock>());
    EXPECT_TRUE(panel->awakeSawLock);
    int late = 0;
    // On an operation that is already done the callback runs at once, so the count is 1 without
    // another Tick.
    op->OnCompleted([&](AsyncOperation&) { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(Scenes, UnknownSceneChangesNothingAndHandlerErrorsAreContained) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    engine().Tick();
    int id = SceneManager::GetActiveScene().id;
    for (const char* name : {"Nowhere", "../Scenes/First", ""}) {
        log().ring().Clear();
        EXPECT_EQ(SceneManager::LoadSceneAsync(name), nullptr) << name;
        EXPECT_FALSE(SceneManager::LoadScene(name)) << name;
        EXPECT_EQ(Errors(), 1u) << name;  // asked for twice, said once
    }
    // Gives a wrongly queued load time to run; the unchanged id then shows that nothing was
    // queued.
    engine().RunFrames(4);
    EXPECT_EQ(SceneManager::GetActiveScene().id, id);
    EXPECT_NE(engine().Find("Keeper"), nullptr);

    GameObject& host = engine().CreateObject("Host");
    // The owner has to survive the scene changes, or its listeners would be skipped and the checks
    // would prove nothing.
    engine().DontDestroyOnLoad(host);
    auto& owner = host.AddComponent<Lock>();
    int after = 0;
    SceneManager::sceneLoaded().Add(&owner, [](const Scene&) { throw std::runtime_error("listener broke"); });
    // Added after the listener that throws, so reaching it shows that the exception did not stop
    // the others.
    auto id2 = SceneManager::sceneLoaded().Add(&owner, [&](const Scene&) { ++after; });
    log().ring().Clear();
    SceneManager::LoadScene("Second");
    engine().Tick();
    EXPECT_EQ(Errors("listener broke"), 1u);
    EXPECT_EQ(after, 1);
    SceneManager::sceneLoaded().Remove(id2);
    // The count stays at 1 through another load, because the listener was removed by the id that
    // Add returned.
    SceneManager::LoadScene("First");
    engine().Tick();
    EXPECT_EQ(after, 1);
}

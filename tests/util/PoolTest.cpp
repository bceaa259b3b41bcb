/*
 * Checks a pool that copies a template on demand, parks returned copies as inactive objects and
 * hands parked ones out again before making new ones. Copies sit under a container object and
 * carry a component pointing back to their pool, which is how a returned object is recognised. The
 * tests follow copies through spawning, parking and reuse, then through losses the pool did not
 * cause, such as outside destruction or a scene load. Copy names serve as evidence throughout: a
 * new number means a new copy, an old one means reuse.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "support/EngineFixture.h"
#include "util/Pool.h"
#include "util/PoolIdentify.h"

using namespace vel;

/// Sits on the Star template: records what a copy looks like when it wakes.
struct PoolTestProbe : Component {
    Vector3 awakePosition;
    bool awakeIdentified = false;
    std::string awakeName;
    int awakes = 0;
    // The state is stored here because reading it after the spawn could not tell whether it was
    // set before or after waking. The counter separates a reused copy, which stays at 1, from a
    // new one.
    void Awake() override {
        ++awakes;
        awakePosition = transform().position();
        awakeIdentified = gameObject().GetComponent<PoolIdentify>() != nullptr;
        awakeName = gameObject().name();
    }
};
// Registration is what lets the Star template carry this component; the tests never add it to a
// copy themselves.
VEL_REGISTER_COMPONENT(PoolTestProbe);

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

class PoolTest : public test::EngineTest {
protected:
    // The asset root has to be known before Star() can resolve its path, so it is added during
    // construction.
    PoolTest() { engine().AddAssetRoot(VELMORA_TEST_FIXTURES); }
    std::shared_ptr<Template> Star() { return Resources::Load<Template>("toolkit/Star"); }
    GameObject* SpawnAt(Pool& pool, float x) { return pool.Spawn({x, 0, 0}, Quaternion::identity()); }
};

}  // namespace

TEST_F(PoolTest, CopiesAreNamedInOrderUnderTheContainerAndWakeReady) {
    // The 4 is neither a number of copies made up front nor a limit: the container starts empty
    // and eleven copies follow.
    Pool pool(Star(), 4);
    GameObject* container = pool.GetPrefabContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->name(), "Star_pool");
    EXPECT_EQ(container->transform().childCount(), 0);  // no copies before the first spawn

    std::vector<GameObject*> copies;
    // Eleven copies take the number from one digit to two, showing the padding: Star_09 is
    // followed by Star_10.
    for (int i = 0; i < 11; ++i) copies.push_back(SpawnAt(pool, float(i)));
    EXPECT_EQ(copies[0]->name(), "Star_00");
    EXPECT_EQ(copies[9]->name(), "Star_09");
    EXPECT_EQ(copies[10]->name(), "Star_10");
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(copies[i]->transform().parent(), &container->transform());
        EXPECT_EQ(copies[i]->GetComponent<PoolIdentify>()->pool, &pool);
        EXPECT_TRUE(copies[i]->activeSelf());
    }
    // Awake already sees the copy named, at its spawn pose and identified, not at the template's pose.
    auto* probe = copies[3]->GetComponent<PoolTestProbe>();
    EXPECT_EQ(probe->awakeName, "Star_03");
    ExpectNear(probe->awakePosition, {3, 0, 0});
    EXPECT_TRUE(probe->awakeIdentified);
    // The template's own children keep their place relative to the copy.
    ExpectNear(copies[3]->transform().Find("Spark")->position(), {3, 1, 0});
}

TEST_F(PoolTest, ASpawnAfterDespawnReusesTheCopyAtTheNewPose) {
    Pool pool(Star(), 0);
    GameObject* first = pool.Spawn({1, 2, 0}, Quaternion::Euler(0, 0, 10));
    pool.Despawn(first);
    EXPECT_FALSE(first->activeSelf());

    GameObject* again = pool.Spawn({-4, 5, 0}, Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    ExpectNear(again->transform().position(), {-4, 5, 0});
    EXPECT_NEAR(again->transform().eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(again->GetComponent<PoolTestProbe>()->awakes, 1);  // made once, reused
    EXPECT_EQ(SpawnAt(pool, 0)->name(), "Star_01");               // reuse did not use up a number
}

TEST_F(PoolTest, ParkedCopiesDestroyedFromOutsideAreSkipped) {
    Pool pool(Star(), 0);
    GameObject* a = SpawnAt(pool, 0);
    GameObject* b = SpawnAt(pool, 1);
    pool.Despawn(a);
    pool.Despawn(b);  // b is on top
    engine().Destroy(b);
    // The destruction of b is still pending here, yet the pool already passes over it and takes a
    // from beneath.
    EXPECT_EQ(SpawnAt(pool, 2), a);

    engine().Destroy(a);  // an active copy destroyed: nothing parked is left
    pool.Despawn(nullptr);
    engine().FlushDestruction();
    GameObject* c = SpawnAt(pool, 3);
    // a and b used numbers 00 and 01, so a new copy is 02; after the flush it is the container's
    // only child.
    EXPECT_EQ(c->name(), "Star_02");
    EXPECT_EQ(pool.GetPrefabContainer()->transform().childCount(), 1);
}

TEST_F(PoolTest, ReturnPoolParksEveryActiveCopy) {
    Pool pool(Star(), 3);
    std::vector<GameObject*> copies{SpawnAt(pool, 0), SpawnAt(pool, 1), SpawnAt(pool, 2)};
    pool.Despawn(copies[1]);
    pool.ReturnPool();
    for (GameObject* copy : copies) EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(Logged("already parked"), 0u);  // the copy parked before was not despawned twice

    std::vector<GameObject*> reused{SpawnAt(pool, 0), SpawnAt(pool, 0), SpawnAt(pool, 0)};
    // The order in which parked copies come back is not part of this check, so both lists are
    // sorted by address and compared as sets.
    std::sort(reused.begin(), reused.end());
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(reused, copies);
    // All three copies are in use again, so a fourth spawn has to make one.
    EXPECT_EQ(SpawnAt(pool, 0)->name(), "Star_03");
}

TEST_F(PoolTest, DestroyAllRemovesEverythingAndTheTemplateIsUnloaded) {
    // Held weakly so that the test does not keep the template loaded itself; the expiry check
    // below then depends on the other holders alone.
    std::weak_ptr<Template> loaded = Star();
    Pool pool(loaded.lock(), 0);
    // A Ref turns false once its object is destroyed, so these can be tested after DestroyAll,
    // where raw pointers would dangle.
    Ref<GameObject> active = SpawnAt(pool, 0);
    Ref<GameObject> parked = SpawnAt(pool, 1);
    pool.Despawn(parked.get());
    Ref<GameObject> container = pool.GetPrefabContainer();
    EXPECT_TRUE(pool.CheckPoolExist());

    pool.DestroyAll();
    EXPECT_FALSE(pool.CheckPoolExist());
    EXPECT_EQ(pool.GetPrefabContainer(), nullptr);
    EXPECT_FALSE(active);
    EXPECT_FALSE(parked);
    EXPECT_FALSE(container);
    EXPECT_TRUE(loaded.expired());  // nothing held the template any more, so the cache let it go

    // Pending destruction is finished before counting, so the refused spawn is the only thing that
    // could change the number of objects.
    engine().FlushDestruction();
    std::size_t objects = engine().objectCount();
    EXPECT_EQ(SpawnAt(pool, 0), nullptr);
    EXPECT_EQ(Errors("Spawn after DestroyAll"), 1u);
    EXPECT_EQ(engine().objectCount(), objects);
    EXPECT_FALSE(pool.CheckPoolExist());
    pool.DestroyAll();  // a second call finds nothing to do
}

TEST_F(PoolTest, DespawnIgnoresWhatIsNotAnActiveCopyOfThisPool) {
    auto star = Star();
    Pool pool(star, 0);
    // Both pools share one template, so a copy must be told apart by its pool and not by what it
    // was made from.
    Pool other(star, 0);
    GameObject* parked = SpawnAt(pool, 0);
    pool.Despawn(parked);
    GameObject* foreign = SpawnAt(other, 0);
    GameObject& plain = engine().CreateObject("Plain");

    struct Case {
        const char* what;
        GameObject* obj;
        const char* warning;
    };
    for (const Case& c : {Case{"parked copy", parked, "already parked"},
                          Case{"another pool's copy", foreign, "not a copy of this pool"},
                          Case{"object without a pool", &plain, "not a copy of this pool"}}) {
        SCOPED_TRACE(c.what);
        // Two of the cases expect the same warning text, so each compares with the count just
        // before its own call.
        std::size_t before = Logged(c.warning);
        pool.Despawn(c.obj);
        EXPECT_EQ(Logged(c.warning), before + 1);
    }
    EXPECT_TRUE(foreign->activeSelf());
    EXPECT_TRUE(plain.activeSelf());
    // The parked copy is on the stack once: the second spawn makes a new copy.
    EXPECT_EQ(SpawnAt(pool, 0), parked);
    EXPECT_NE(SpawnAt(pool, 0), parked);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PoolTest, AContainerLostToASceneLoadIsMadeAgain) {
    Pool pool(Star(), 0);
    GameObject* parked = SpawnAt(pool, 0);
    SpawnAt(pool, 1);
    pool.Despawn(parked);
    // The scene load takes the container with it, along with the parked and the active copy
    // beneath, so the pool has nothing left to reuse.
    engine().BeginNewScene("Next");
    engine().FlushDestruction();
    EXPECT_FALSE(pool.CheckPoolExist());

    GameObject* copy = SpawnAt(pool, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(pool.CheckPoolExist());
    EXPECT_EQ(pool.GetPrefabContainer()->name(), "Star_pool");
    EXPECT_EQ(copy->transform().parent(), &pool.GetPrefabContainer()->transform());
    EXPECT_EQ(copy->name(), "Star_02");  // the numbering never restarts
    EXPECT_EQ(copy->sceneId(), engine().activeSceneId());
}

TEST_F(PoolTest, TemplateNamesAndBadArguments) {
    // A template's own name comes first, then that of the template it refers to, and otherwise the
    // last part of its path: "Prefabs/Gem" gives Gem, while the wrapper gives Star and not
    // Wrapper.
    auto named = Template::Parse(R"({"name": "Coin"})", "Prefabs/Anything");
    auto unnamed = Template::Parse(R"({"components": []})", "Prefabs/Gem");
    auto placed = Template::Parse(R"({"template": "toolkit/Star"})", "Prefabs/Wrapper");
    EXPECT_EQ(Pool::TemplateName(*named), "Coin");
    EXPECT_EQ(Pool::TemplateName(*unnamed), "Gem");
    EXPECT_EQ(Pool::TemplateName(*placed), "Star");
    Pool wrapper(placed, 0);
    EXPECT_EQ(SpawnAt(wrapper, 0)->name(), "Star_00");

    // A missing template and a negative count are refused in the constructor, so no pool comes
    // into being with either.
    EXPECT_THROW(Pool(nullptr, 0), std::invalid_argument);
    EXPECT_THROW(Pool(named, -1), std::invalid_argument);
}

TEST_F(PoolTest, CopiesOutlivingTheirPoolNoLongerPointAtIt) {
    Ref<GameObject> copy;
    {
        // The inner scope ends the pool before the copy, which stays alive.
        Pool pool(Star(), 0);
        copy = SpawnAt(pool, 0);
    }
    ASSERT_TRUE(copy);
    // The back pointer is cleared as the pool goes away; otherwise the surviving copy would hold a
    // dangling one.
    EXPECT_EQ(copy->GetComponent<PoolIdentify>()->pool, nullptr);
}

/*
 * Checks how bodies, colliders and contact calls behave over simulated time. The tests build a
 * small scene through PhysicsTest, let Seconds run the engine, then compare positions with
 * hand-worked values and the recorders' logs with an exact sequence of calls. Several tests change
 * the scene between or inside those runs, by destroying, hiding, disabling or changing layer, to
 * pin down when contacts begin and end. Object names matter, since the logs identify the other
 * party by name.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace vel;
using vel::test::PhysicsTest;

namespace {
using Calls = std::vector<std::string>;
}

TEST_F(PhysicsTest, FallingCircleRestsOnStaticBoxAndBothHearOneContactBegin) {
    // The box is one unit high and centred on the origin, so its top lies at 0.5.
    BoxCollider2D& ground = Box("ground", {0, 0, 0}, {4, 1});
    Rigidbody2D& ball = Ball("ball", {0.2f, 3, 0});
    auto& groundLog = Recorder(ground);
    auto& ballLog = Recorder(ball);

    Seconds(3);

    EXPECT_NEAR(ball.transform().position().y, 0.5f + 0.5f, 0.01f);  // box top + radius, within the skin
    EXPECT_NEAR(ball.transform().position().x, 0.2f, 1e-3f);
    EXPECT_EQ(groundLog.calls, Calls{"enter:ball"});
    EXPECT_EQ(ballLog.calls, Calls{"enter:ground"});
    ASSERT_EQ(ballLog.enters.size(), 1u);
    const Collision2D& hit = ballLog.enters[0];
    ASSERT_GE(hit.contactCount(), 1);
    // Normals and relative velocities are given from the receiver's side, so the ground's log
    // further down holds the same values with the sign turned.
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f);   // from the ground toward the ball
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.02f);
    // The ball drops two units before touching, which at a gravity near 9.8 gives a speed of about
    // 6, well past the bound of 3.
    EXPECT_GT(hit.relativeVelocity.y, 3);             // the ground comes up at the falling ball
    EXPECT_LT(groundLog.enters[0].relativeVelocity.y, -3);
    EXPECT_NEAR(groundLog.enters[0].contacts[0].normal.y, -1, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndFallsOnceDynamic) {
    Rigidbody2D& body = Ball("pot", {0, 5, 0});
    body.set_isKinematic(true);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(body.transform().position().y, 5);

    body.transform().set_position({1, 4, 0});  // moved by code: the body goes along
    Seconds(0.1);
    EXPECT_NEAR(body.position().x, 1, 1e-5f);
    EXPECT_NEAR(body.position().y, 4, 1e-5f);

    body.set_velocity({2, 0});  // a kinematic body moves at its velocity, without gravity
    Seconds(0.5);
    // It starts at x = 1 and moves at 2 units a second for half a second, which gives 2.
    EXPECT_NEAR(body.transform().position().x, 2, 0.05f);
    EXPECT_FLOAT_EQ(body.transform().position().y, 4);

    // Clearing the velocity first makes the fall start from rest, so the height reached depends on
    // gravity alone.
    body.set_velocity({0, 0});
    body.set_isKinematic(false);
    EXPECT_EQ(body.bodyType(), RigidbodyType2D::Dynamic);
    Seconds(0.5);
    EXPECT_LT(body.transform().position().y, 3.0f);  // about 1.2 below after half a second
}

TEST_F(PhysicsTest, DynamicBodyTakesItsMassGravityScaleAndRotationFromCode) {
    Rigidbody2D& light = Ball("light", {-2, 0, 0});
    Rigidbody2D& heavy = Ball("heavy", {2, 0, 0});
    light.set_gravityScale(0);
    heavy.set_gravityScale(0);
    heavy.set_mass(4);
    // An impulse changes the velocity by impulse / mass at the call, with no step needed: 1 / 1 =
    // 1 for the light ball and 1 / 4 = 0.25 for the heavy one.
    light.AddForce({1, 0}, ForceMode2D::Impulse);
    heavy.AddForce({1, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(light.velocity().x, 1, 1e-4f);
    EXPECT_NEAR(heavy.velocity().x, 0.25f, 1e-4f);

    Rigidbody2D& spinner = Ball("spinner", {0, 4, 0});
    spinner.set_gravityScale(0);
    // Without this, drag would slow the spin and the angle would fall short of 90 degrees after
    // one second.
    spinner.set_angularDrag(0);
    spinner.set_angularVelocity(90);
    Seconds(1);
    EXPECT_NEAR(spinner.transform().eulerAngles().z, 90, 1.5f);
    // The light ball has drifted sideways for the same second; with gravity scale 0 its height
    // must not change at all.
    EXPECT_FLOAT_EQ(light.transform().position().y, 0);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitWithTheOtherObjectAndPushNothing) {
    BoxCollider2D& zone = Box("zone", {0, 0, 0}, {1, 1});
    zone.set_isTrigger(true);
    Rigidbody2D& runner = Ball("runner", {-3, 0, 0}, 0.25f);
    runner.set_gravityScale(0);
    // From x = -3 at 6 units a second the runner is at 0 after half a second and at 3 after a
    // whole one. Contact with the zone ends once its centre passes 0.5 + 0.25 = 0.75.
    runner.set_velocity({6, 0});
    auto& zoneLog = Recorder(zone);
    auto& runnerLog = Recorder(runner);

    Seconds(0.5);  // halfway across: inside
    EXPECT_EQ(zoneLog.calls, Calls{"trigger-enter:runner"});
    EXPECT_EQ(runnerLog.calls, Calls{"trigger-enter:zone"});
    Seconds(0.5);
    EXPECT_EQ(zoneLog.calls, (Calls{"trigger-enter:runner", "trigger-exit:runner"}));
    EXPECT_EQ(runnerLog.calls, (Calls{"trigger-enter:zone", "trigger-exit:zone"}));
    // An unchanged speed shows that the trigger did not resist the runner.
    EXPECT_NEAR(runner.velocity().x, 6, 1e-3f);
}

TEST_F(PhysicsTest, EdgeChainSetAtRunTimeCarriesBodiesAndFallsAsAStroke) {
    struct Case { float edgeRadius; };
    // With edge radius 0 the ball rests at 1 + 0 + 0.25 = 1.25, with 0.1 at 1.35, so the radius
    // has to thicken the line.
    for (Case c : {Case{0}, Case{0.1f}}) {
        SCOPED_TRACE(c.edgeRadius);
        GameObject& stroke = Object("stroke", {0, 0, 0});
        auto& rb = stroke.AddComponent<Rigidbody2D>();
        rb.set_isKinematic(true);
        auto& edge = stroke.AddComponent<EdgeCollider2D>();
        edge.set_edgeRadius(c.edgeRadius);
        // Steps run before the points are set, so SetPoints has to reshape a collider that is
        // already in the simulation.
        Seconds(0.1);
        ASSERT_TRUE(edge.SetPoints({{-3, 1}, {0, 1}, {3, 1}}));
        Rigidbody2D& ball = Ball("ball", {1, 3, 0}, 0.25f);
        Seconds(2);
        EXPECT_NEAR(ball.transform().position().y, 1 + c.edgeRadius + 0.25f, 0.015f);
        EXPECT_FLOAT_EQ(stroke.transform().position().y, 0);

        // Finished: the stroke turns dynamic, falls with the ball on it and lands on the floor.
        Box("floor", {0, -3, 0}, {10, 1});
        auto& strokeLog = Recorder(rb);
        rb.set_isKinematic(false);
        Seconds(2);
        // The floor's top is at -2.5 and the chain lies 1 above its object's origin, so the
        // stroke's position settles near -3.5.
        EXPECT_LT(stroke.transform().position().y, -2);
        // The log may also hold calls about the ball, so only the presence of the floor's call is
        // checked.
        EXPECT_NE(std::find(strokeLog.calls.begin(), strokeLog.calls.end(), "enter:floor"), strokeLog.calls.end());
        // The next case uses the same names, so the objects must be gone before it starts or Find
        // and the contacts would mix the two cases.
        for (const char* name : {"stroke", "ball", "floor"}) engine().Destroy(engine().Find(name));
        engine().FlushDestruction();
    }
}

TEST_F(PhysicsTest, DestroyingAnObjectMidContactSendsItNothingAndLaterContactsGoOn) {
    BoxCollider2D& ground = Box("ground", {0, 0, 0}, {6, 1});
    Rigidbody2D& first = Ball("first", {-1, 2, 0});
    auto& groundLog = Recorder(ground);
    auto& firstLog = Recorder(first);
    // Whoever hears the contact first, the ground's component destroys the ball at once.
    groundLog.onEnter = [&](const Collision2D& c) {
        if (c.gameObject->name() == "first") engine().Destroy(c.gameObject);
    };
    Calls firstCalls;  // the recorder itself goes with its object
    int whileDestroyed = 0;
    // The watcher writes to locals of the test, which stay valid after the recorder has been
    // destroyed with its ball.
    firstLog.watch = [&](const std::string& call, bool destroyed) {
        firstCalls.push_back(call);
        // A bool adds 0 or 1, so this counts the calls that reached an object already destroyed.
        whileDestroyed += destroyed;
    };

    Seconds(1);
    EXPECT_EQ(whileDestroyed, 0);
    EXPECT_LE(firstCalls.size(), 1u);  // its enter, only if it came before the ground's
    EXPECT_EQ(groundLog.calls, (Calls{"enter:first", "exit:first"}));  // the exit when the body left
    // By now the destruction has been carried out and the name no longer finds anything.
    EXPECT_EQ(engine().Find("first"), nullptr);

    // A fresh ball on the same ground shows that the destroy inside a callback left the contact
    // handling working.
    Rigidbody2D& second = Ball("second", {1, 2, 0});
    Seconds(1);
    EXPECT_EQ(groundLog.calls, (Calls{"enter:first", "exit:first", "enter:second"}));
    EXPECT_NEAR(second.transform().position().y, 1, 0.01f);
}

TEST_F(PhysicsTest, DeactivatingOrDisablingRemovesTheBodyAtOnce) {
    BoxCollider2D& ground = Box("ground", {0, 0, 0}, {6, 1});
    Rigidbody2D& ball = Ball("ball", {0, 2, 0});
    auto& ballLog = Recorder(ball);
    Seconds(1);
    ASSERT_EQ(ballLog.calls, Calls{"enter:ground"});

    ground.gameObject().SetActive(false);
    // No time has run since SetActive, so the exit call must come from within it and not from a
    // later step.
    EXPECT_EQ(ballLog.calls, (Calls{"enter:ground", "exit:ground"}));
    // A ray without length asks about a single point. The ball rests with its lower edge at 0.5,
    // so nothing but the ground could be hit at the origin.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 0));
    Seconds(0.5);
    EXPECT_LT(ball.transform().position().y, 0);  // fell through where the ground was

    ground.gameObject().SetActive(true);
    // The point lies within the ground's half width of 3 but far from the ball, which fell at x =
    // 0.
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0}), &ground);
    ground.set_enabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0}), nullptr);

    // A disabled body leaves its collider behind as a static one.
    ball.transform().set_position({0, 5, 0});
    // Only the body component is switched off here; the object and its circle stay active, so the
    // ball must stop falling yet still be found by a query.
    ball.set_enabled(false);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 5);
    EXPECT_NE(Physics2D::OverlapPoint({0, 5}), nullptr);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatTouches) {
    int ghosts = 9;
    ASSERT_TRUE(PhysicsLayers::Current().SetLayerName(ghosts, "Ghosts"));
    BoxCollider2D& ground = Box("ground", {0, 0, 0}, {6, 1});
    Rigidbody2D& ghost = Ball("ghost", {-1, 2, 0});
    Rigidbody2D& solid = Ball("solid", {1, 2, 0});
    ghost.gameObject().set_layer(LayerMask::NameToLayer("Ghosts"));
    Physics2D::IgnoreLayerCollision(0, ghosts);
    // The pair was set as (0, ghosts) and is read as (ghosts, 0): the order of the layers does not
    // matter.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(ghosts, 0));
    Seconds(1);
    EXPECT_LT(ghost.transform().position().y, 0);
    EXPECT_NEAR(solid.transform().position().y, 1, 0.01f);

    // Moving the resting ball into the ignored layer drops it through.
    solid.gameObject().set_layer(ghosts);
    // The ball was at rest on the ground, so the layer change has to end an existing contact, not
    // just prevent new ones.
    Seconds(0.5);
    EXPECT_LT(solid.transform().position().y, 0.5f);
    (void)ground;
}

TEST_F(PhysicsTest, BadValuesAreRefusedWithALineNamingTheObject) {
    Rigidbody2D& body = Ball("crate", {0, 0, 0});
    auto& edge = Object("rope", {0, 0, 0}).AddComponent<EdgeCollider2D>();
    auto& poly = Object("rock", {0, 0, 0}).AddComponent<PolygonCollider2D>();
    auto& box = Object("plank", {0, 0, 0}).AddComponent<BoxCollider2D>();

    body.set_mass(0);
    // A refused setter leaves the value that was there before; the same holds for the edge's
    // points and the box's size below.
    EXPECT_FLOAT_EQ(body.mass(), 1);
    EXPECT_FALSE(edge.SetPoints({{0, 0}}));
    EXPECT_EQ(edge.pointCount(), 2);
    EXPECT_FALSE(poly.SetPoints({{0, 0}, {1, 1}}));
    box.set_size({0, 1});
    EXPECT_FLOAT_EQ(box.size().x, 1);
    // An unknown layer name contributes no bit, so the mask is empty and matches no layer.
    EXPECT_EQ(LayerMask::GetMask("Nowhere"), 0);
    // Each bad call must log exactly one error that names its object, or the layer name for the
    // mask.
    EXPECT_EQ(Errors("'crate'"), 1u);
    EXPECT_EQ(Errors("'rope'"), 1u);
    EXPECT_EQ(Errors("'rock'"), 1u);
    EXPECT_EQ(Errors("'plank'"), 1u);
    EXPECT_EQ(Errors("'Nowhere'"), 1u);
}

TEST_F(PhysicsTest, ContactEndedByAReceiverIsNeverHeardBeforeItsBegin) {
    struct Case {
        const char* what;
        bool groundReacts;  // else the ball reacts to its own contact
    };
    // In both cases the ball disappears during a contact begin; they differ in which side's
    // callback does it, since the other side may not have heard its own begin yet.
    for (Case c : {Case{"the ground hides the ball", true}, Case{"the ball hides itself", false}}) {
        SCOPED_TRACE(c.what);
        BoxCollider2D& ground = Box("ground", {0, 0, 0}, {6, 1});
        Rigidbody2D& ball = Ball("ball", {0, 2, 0});
        auto& groundLog = Recorder(ground);
        auto& ballLog = Recorder(ball);
        (c.groundReacts ? groundLog : ballLog).onEnter = [&](const Collision2D&) { ball.gameObject().SetActive(false); };
        Seconds(1);
        // A log may be empty or hold a begin followed by the matching exit. substr(6) cuts the six
        // characters of "enter:", so "enter:ball" calls for "exit:ball". The emptiness test comes
        // first because front() needs an element.
        for (const Calls* calls : {&groundLog.calls, &ballLog.calls})
            EXPECT_TRUE(calls->empty() || *calls == (Calls{calls->front(), "exit:" + calls->front().substr(6)}))
                << ::testing::PrintToString(*calls);
        // The side that reacted has certainly heard its begin, so for it an empty log is not
        // accepted and both calls must be there.
        EXPECT_EQ(c.groundReacts ? groundLog.calls : ballLog.calls,
                  (Calls{c.groundReacts ? "enter:ball" : "enter:ground", c.groundReacts ? "exit:ball" : "exit:ground"}));
        // Both cases use the same names and places, so the first pair is cleared away before the
        // second is built.
        engine().Destroy(&ground.gameObject());
        engine().Destroy(&ball.gameObject());
        engine().FlushDestruction();
    }
}

/*
 * Builds TweenPlayers from JSON fields, as a template would, runs the engine for a number of
 * frames and checks where the targets end up. The tests count on 60 frames a second, with one
 * extra frame at the beginning for a new player's Start. They cover each kind of tween, delay and
 * loops, starting by name, and what happens when the target dies or the fields can't be played.
 * The players are driven through the engine's TweenSystem, whose active count shows whether a
 * tween was replaced or left behind.
 */
#include "platform/tween/TweenPlayer.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/FieldJson.h"
#include "platform/core/Methods.h"
#include "platform/core/Transform.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/EngineFixture.h"

namespace vel {
namespace {

class TweenPlayerTest : public test::EngineTest {
protected:
    // The result is dropped: the call is made for its effect on the engine, before any player
    // exists.
    TweenPlayerTest() { TweenSystem::Of(engine()); }

    /// A player on a new object, its fields read the way a template reads them.
    TweenPlayer& Player(const char* fields, GameObject* on = nullptr) {
        GameObject& o = on ? *on : engine().CreateObject("Mover");
        auto& player = o.AddComponent<TweenPlayer>();
        // Fields are read before any frame runs, so they are in place when the player starts. Bad
        // JSON or an unknown name throws out of here, which the last test relies on.
        ReadFields(nlohmann::json::parse(fields), [&](FieldVisitor& v) { player.Fields(v); }, {});
        return player;
    }
};

TEST_F(TweenPlayerTest, EachKindReachesItsGoalFromATemplateDescription) {
    struct Case {
        const char* fields;
        Vector3 position, localPosition, scale, euler;
    };
    // The object starts at (1, 2, 0) under a parent at (10, 0, 0), scale 1, no turn.
    const Case cases[] = {
        {R"({"kind": "MoveX", "to": [4, 99, 99], "duration": 0.5})", {4, 2, 0}, {-6, 2, 0}, {1, 1, 1}, {}},
        {R"({"kind": "MoveY", "to": [-3, 99, 99], "duration": 0.5})", {11, -3, 0}, {1, -3, 0}, {1, 1, 1}, {}},
        {R"({"kind": "Move", "to": [5, 6, 7], "duration": 0.5})", {5, 6, 7}, {-5, 6, 7}, {1, 1, 1}, {}},
        {R"({"kind": "LocalMove", "to": [5, 6, 0], "duration": 0.5})", {15, 6, 0}, {5, 6, 0}, {1, 1, 1}, {}},
        {R"({"kind": "Scale", "to": [2.5, 0, 0], "duration": 0.5})", {11, 2, 0}, {1, 2, 0}, {2.5f, 2.5f, 2.5f}, {}},
        {R"({"kind": "Rotate", "to": [0, 0, 90], "duration": 0.5, "ease": "InOutSine"})", {11, 2, 0}, {1, 2, 0}, {1, 1, 1}, {0, 0, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        GameObject& parent = engine().CreateObject("Parent");
        parent.transform().set_position({10, 0, 0});
        GameObject& o = engine().CreateObject("Mover", &parent.transform());
        // Set before the player is added, since a tween starts from where its target is.
        o.transform().set_localPosition({1, 2, 0});
        TweenPlayer& player = Player(c.fields, &o);
        engine().RunFrames(2);
        EXPECT_TRUE(player.IsPlaying());
        // Forty frames are about 0.67 seconds, enough to finish a tween of 0.5.
        engine().RunFrames(40);
        EXPECT_FALSE(player.IsPlaying());
        Transform& t = o.transform();
        // All four values are compared in each case, so a kind that moves something it shouldn't
        // also fails.
        for (auto [got, want] : {std::pair{t.position(), c.position}, {t.localPosition(), c.localPosition},
                                 {t.localScale(), c.scale}, {t.eulerAngles(), c.euler}}) {
            EXPECT_NEAR(got.x, want.x, 1e-3);
            EXPECT_NEAR(got.y, want.y, 1e-3);
            EXPECT_NEAR(got.z, want.z, 1e-3);
        }
        engine().Destroy(&parent);
        engine().RunFrames(1);
    }
}

TEST_F(TweenPlayerTest, FadeReachesTheSpriteTheSkeletonOrTheInterfaceGraphic) {
    GameObject& sprite = engine().CreateObject("Sprite");
    auto& s = sprite.AddComponent<SpriteRenderer>();
    GameObject& figure = engine().CreateObject("Figure");
    auto& k = figure.AddComponent<SkeletonAnimation>();
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& overlay = engine().CreateObject("Overlay", &canvas.transform());
    overlay.AddComponent<UiRect>().Stretch();
    auto& image = overlay.AddComponent<Image>();
    image.color = Color::black();
    for (GameObject* o : {&sprite, &figure, &overlay}) Player(R"({"kind": "Fade", "to": [0.25, 0, 0], "duration": 1, "ease": "Linear"})", o);

    engine().RunFrames(31);  // Start on the first frame, then half a second
    // Alpha goes from 1 to 0.25, so halfway it is 1 - 0.75 * 0.5 = 0.625. The tolerance allows for
    // about one frame.
    EXPECT_NEAR(s.color.a, 0.625f, 0.02f);
    EXPECT_NEAR(k.color.a, 0.625f, 0.02f);
    EXPECT_NEAR(image.color.a, 0.625f, 0.02f);
    engine().RunFrames(40);
    // The end must be the goal itself and not the last step before it, so the comparison is
    // tighter than at halfway.
    EXPECT_FLOAT_EQ(s.color.a, 0.25f);
    EXPECT_FLOAT_EQ(k.color.a, 0.25f);
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    EXPECT_EQ(image.color.r, 0);  // only the alpha moves
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TweenPlayerTest, DelayLoopsAndYoyoShapeThePlay) {
    TweenPlayer& delayed = Player(R"({"kind": "MoveX", "to": [10, 0, 0], "duration": 1, "delay": 0.5, "ease": "Linear"})");
    TweenPlayer& yoyo = Player(R"({"kind": "MoveX", "to": [10, 0, 0], "duration": 0.5, "loops": 2, "yoyo": true, "ease": "Linear"})");
    // Loops of -1 repeat without end, so this one must still be playing after the ten seconds run
    // below.
    TweenPlayer& forever = Player(R"({"kind": "MoveY", "to": [4, 0, 0], "duration": 0.25, "loops": -1})");
    // One frame for Start and then 0.5 seconds: just the length of the delay of the first player
    // and of one pass of the second.
    engine().RunFrames(1 + 30);
    EXPECT_NEAR(delayed.transform().position().x, 0, 1e-3);  // still waiting
    EXPECT_NEAR(yoyo.transform().position().x, 10, 1e-3);    // there, and turning back
    engine().RunFrames(30);
    // Half a second into a tween of one second, so half of the way to 10.
    EXPECT_NEAR(delayed.transform().position().x, 5, 0.2f);
    EXPECT_NEAR(yoyo.transform().position().x, 0, 1e-3);    // back where it began
    EXPECT_FALSE(yoyo.IsPlaying());
    engine().RunFrames(600);
    EXPECT_TRUE(forever.IsPlaying());
    EXPECT_FALSE(delayed.IsPlaying());
}

TEST_F(TweenPlayerTest, PlayByNameStartsOverFromWhereTheTargetIs) {
    TweenPlayer& player = Player(R"({"kind": "MoveX", "to": [10, 0, 0], "duration": 1, "ease": "Linear", "playOnStart": false})");
    engine().RunFrames(30);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.transform().position().x, 0);

    ASSERT_TRUE(CallComponentMethod(player, "Play", {}));  // a button's binding calls it like this
    engine().RunFrames(30);
    // Kept as measured, because the second play starts from this position and not from exactly 5.
    float halfway = player.transform().position().x;
    EXPECT_NEAR(halfway, 5, 0.2f);
    ASSERT_TRUE(CallComponentMethod(player, "Play", {}));  // replaces the running one
    engine().RunFrames(30);
    EXPECT_EQ(TweenSystem::Of(engine()).ActiveCount(), 1u);
    // The restarted tween takes a full second for the rest of the way, so after half a second it
    // is near 5 + 5 / 2 = 7.5. Had the first one simply gone on, it would be at 10.
    EXPECT_NEAR(player.transform().position().x, halfway + (10 - halfway) / 2, 0.2f);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(TweenPlayerTest, DiesWithItsTargetAndRefusesWhatItCannotPlay) {
    TweenPlayer& mover = Player(R"({"kind": "Move", "to": [3, 3, 0], "duration": 1, "loops": -1})");
    engine().RunFrames(5);
    // The player goes with its object, so mover must not be used after this. The system's count is
    // checked instead.
    engine().Destroy(&mover.gameObject());
    engine().RunFrames(2);
    EXPECT_EQ(TweenSystem::Of(engine()).ActiveCount(), 0u);

    // The object has nothing with a colour to fade, so the player can start but has no target.
    TweenPlayer& bare = Player(R"({"kind": "Fade", "to": [0, 0, 0]})");
    TweenPlayer& zero = Player(R"({"kind": "MoveX", "to": [1, 0, 0], "duration": 0.1, "loops": 0})");
    engine().RunFrames(20);
    EXPECT_FALSE(bare.IsPlaying());
    // A count of one after 20 frames shows the error is logged once and not repeated each frame.
    EXPECT_EQ(Errors("field 'kind': Fade needs"), 1u);
    EXPECT_EQ(Errors("field 'loops': 0"), 1u);
    EXPECT_EQ(zero.transform().position().x, 1);  // played once
    // Unknown names are refused while the fields are being read, so they throw. The two cases
    // above are logged, since they read well and show up later.
    EXPECT_THROW(Player(R"({"kind": "Spin"})"), std::exception);
    EXPECT_THROW(Player(R"({"ease": "Wobbly"})"), std::exception);
}

}  // namespace
}  // namespace vel

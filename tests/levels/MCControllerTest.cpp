/*
 * Dresses and animates the heroine through her controller and checks the result on the slots of
 * her skeleton. The fixture builds her from the template; a test then calls the controller, which
 * rebuilds the look within the call, and reads the slots through Wears and ShowsNoneOf. Frames are
 * run only where Start, the animation or the passing of time matters. Several tests finish by
 * counting logged errors, so an unexpected one fails them even when the look is right.
 */
#include "levels/MCController.h"

#include <functional>
#include <string>
#include <vector>

#include "MCControllerFixture.h"
#include "platform/skeleton/SkeletonData.h"

using namespace vel;
using test::MCControllerTest;

namespace {

// The names expected both on the first frame and after ResetDefault, so a change of the initial
// look has to be made here too.
constexpr const char* kDefaultClothes = "Clothes/Skin _Default";
constexpr const char* kDefaultEmotion = "Emotions/Default_Emotion";
constexpr const char* kDefaultShoes = "Shoes/Shoes_Default_Idle";
constexpr const char* kGlasses = "Glasses/Glasses";

}  // namespace

TEST_F(MCControllerTest, FirstFrameShowsTheInitialLook) {
    MCController& mc = Heroine();
    // The fixture returns her before Start has run; this frame runs it, so the checks cover the
    // look she has once Start is done.
    engine().RunFrames(1);
    EXPECT_EQ(mc.clothesSkin, kDefaultClothes);
    EXPECT_EQ(mc.emotionSkin, kDefaultEmotion);
    EXPECT_EQ(mc.shoesSkin, kDefaultShoes);
    EXPECT_EQ(mc.glassSkin, "");
    EXPECT_TRUE(Wears(mc, kDefaultClothes));
    EXPECT_TRUE(Wears(mc, kDefaultEmotion));
    EXPECT_TRUE(Wears(mc, kDefaultShoes));
    EXPECT_TRUE(ShowsNoneOf(mc, kGlasses));
    ASSERT_NE(mc.mcSkin, nullptr);
    EXPECT_EQ(mc.mcSkin->Name(), "default");
    // The controller has to point at the animation component's own skeleton and state. With a
    // copy, changes made through it would never reach the screen.
    EXPECT_EQ(mc.mcSkeleton, &mc.mcAnimation->skeleton());
    EXPECT_EQ(mc.mcAnimState, &mc.mcAnimation->animationState());
    // Every shape of the look is one the renderer can draw.
    RenderSystem::Of(engine()).RenderFrame();
    // Counted after the drawing, so an error logged while rendering the look fails the test as
    // well.
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(MCControllerTest, EachChangeRebuildsFromAllStoredNames) {
    struct Case {
        const char* what;
        std::function<void(MCController&)> act;
        // Wears compares only slots whose current attachment name is one the skin supplies. The
        // second list therefore matters: it proves that none of the replaced skin's attachments is
        // still showing.
        std::vector<const char*> worn, notWorn;
    };
    const std::vector<Case> cases = {
        {"emotion then shoes keeps the emotion",
         [](MCController& mc) {
             mc.setEmotionSkin("Emotions/Angry");
             mc.setShooesSkin("Shoes/High_Heels_Walk");
         },
         {kDefaultClothes, "Emotions/Angry", "Shoes/High_Heels_Walk"},
         {kDefaultShoes}},
        {"clothes keep face and shoes",
         [](MCController& mc) {
             mc.setShooesSkin("Shoes/Foot_Idle");
             mc.setEmotionSkin("Emotions/Smile");
             mc.setClothesSkin("Clothes/Towel");
         },
         {"Clothes/Towel", "Emotions/Smile", "Shoes/Foot_Idle"},
         {kDefaultClothes, kDefaultShoes}},
        {"an added emotion shows over the stored one",
         [](MCController& mc) {
             // The added emotion is laid over the look and not stored, so Angry remains the stored
             // name. The next case depends on that.
             mc.setEmotionSkin("Emotions/Angry");
             mc.addEmotionSkin("Emotions/Cry");
         },
         {kDefaultClothes, "Emotions/Cry", kDefaultShoes},
         {}},
        {"the next setter drops the added emotion",
         [](MCController& mc) {
             mc.setEmotionSkin("Emotions/Angry");
             mc.addEmotionSkin("Emotions/Cry");
             // This setter rebuilds from the stored names, which are the default clothes, Angry
             // and the new shoes. Cry was never stored, so it drops out.
             mc.setShooesSkin("Shoes/High_Heels_Idle");
         },
         {kDefaultClothes, "Emotions/Angry", "Shoes/High_Heels_Idle"},
         {"Emotions/Cry"}},
        {"glasses are added last",
         [](MCController& mc) { mc.setGlassSkin(kGlasses); },
         {kDefaultClothes, kDefaultEmotion, kDefaultShoes, kGlasses},
         {}},
        {"empty glasses take them off",
         [](MCController& mc) {
             mc.setGlassSkin(kGlasses);
             // An empty name means no glasses and is not an error, as the zero error count after
             // the loop confirms.
             mc.setGlassSkin("");
         },
         {kDefaultClothes, kDefaultEmotion, kDefaultShoes},
         {kGlasses}},
        {"an outfit sets all four at once",
         [](MCController& mc) { mc.SetOutfit("Clothes/Red_Dress", "Emotions/Kiss", "Shoes/High_Heels_Idle", kGlasses); },
         {"Clothes/Red_Dress", "Emotions/Kiss", "Shoes/High_Heels_Idle", kGlasses},
         {kDefaultClothes, kDefaultEmotion, kDefaultShoes}},
        {"reset after changes and an added emotion",
         [](MCController& mc) {
             mc.SetOutfit("Clothes/Bikini", "Emotions/Shock", "Shoes/Foot_Walk", kGlasses);
             mc.addEmotionSkin("Emotions/Cry");
             // The reset has to undo two kinds of change: the four stored names and the emotion
             // that was only added.
             mc.ResetDefault();
         },
         {kDefaultClothes, kDefaultEmotion, kDefaultShoes},
         {"Clothes/Bikini", "Emotions/Shock", "Emotions/Cry", "Shoes/Foot_Walk", kGlasses}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MCController& mc = Heroine();
        engine().RunFrames(1);
        c.act(mc);
        // Checked before another frame runs, because a setter must change the slots within the
        // call itself.
        for (const char* skin : c.worn) EXPECT_TRUE(Wears(mc, skin)) << skin;
        for (const char* skin : c.notWorn) EXPECT_TRUE(ShowsNoneOf(mc, skin)) << skin;
        engine().RunFrames(2);  // the animation does not undo the look
        for (const char* skin : c.worn) EXPECT_TRUE(Wears(mc, skin)) << skin << " after two frames";
        // Every case builds its own heroine, so stored names from one case cannot leak into the
        // next.
        engine().Destroy(&mc.gameObject());
        engine().RunFrames(1);
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(MCControllerTest, ResetDefaultGivesExactlyTheFirstLook) {
    MCController& fresh = Heroine();
    MCController& changed = Heroine();
    engine().RunFrames(1);
    // All four names are moved away from their defaults and an emotion is added on top, so a part
    // the reset forgot would show up in the comparison.
    changed.SetOutfit("Clothes/Leaf_Dress", "Emotions/Joke", "Shoes/Foot_Idle", kGlasses);
    changed.addEmotionSkin("Emotions/Get_Hurt");
    changed.ResetDefault();
    EXPECT_EQ(changed.clothesSkin, kDefaultClothes);
    EXPECT_EQ(changed.emotionSkin, kDefaultEmotion);
    EXPECT_EQ(changed.shoesSkin, kDefaultShoes);
    EXPECT_EQ(changed.glassSkin, "");
    const auto& a = SkeletonOf(fresh).Slots();
    const auto& b = SkeletonOf(changed).Slots();
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].attachmentName, b[i].attachmentName) << a[i].data->name;
        // This compares pointers, so it holds only when both heroines show the very same
        // attachment object from shared skeleton data.
        EXPECT_EQ(a[i].attachment, b[i].attachment) << a[i].data->name;
    }
}

// Later skins win where they dress the same slot with the same attachment name.
TEST_F(MCControllerTest, CombinesClothesEmotionShoesGlassesInThatOrder) {
    // All four skins fill the same slot under the same attachment name, so only the one combined
    // last can show. That makes the order visible in a single slot.
    auto data = SkeletonData::FromText(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "skins": {
        "C": {"s": {"a": {"type": "shape", "shape": {"shape": "rect", "fill": "#ff0000"}}}},
        "E": {"s": {"a": {"type": "shape", "shape": {"shape": "rect", "fill": "#00ff00"}}}},
        "S": {"s": {"a": {"type": "shape", "shape": {"shape": "rect", "fill": "#0000ff"}}}},
        "G": {"s": {"a": {"type": "shape", "shape": {"shape": "rect", "fill": "#ffffff"}}}}
      },
      "animations": {"Idle": {"duration": 1}}
    })", "layers.json");
    GameObject& o = engine().CreateObject("layers");
    // The skeleton component goes on first, so that the controller finds it when it is added. No
    // frame is run in this test.
    o.AddComponent<SkeletonAnimation>().SetSkeletonData(data);
    auto& mc = o.AddComponent<MCController>();
    // Reads the slot anew on each call, so it gives the current attachment after every change.
    auto shown = [&] { return mc.mcSkeleton->Slots()[0].attachment; };
    auto of = [&](const char* skin) { return data->FindSkin(skin)->GetAttachmentPtr(0, "a"); };
    mc.SetOutfit("C", "E", "S", "G");
    EXPECT_EQ(shown(), of("G"));
    mc.setGlassSkin("");
    EXPECT_EQ(shown(), of("S"));
    // An unknown name is left out and does not stop the others. With no shoes found and no glasses
    // asked for, the emotion is the last layer left.
    mc.SetOutfit("C", "E", "Missing", "");
    EXPECT_EQ(shown(), of("E"));
    // An added skin goes on top whatever its kind: the clothes skin, normally the lowest layer,
    // now covers the emotion.
    mc.addEmotionSkin("C");
    EXPECT_EQ(shown(), of("C"));
}

TEST_F(MCControllerTest, AnUnknownSkinIsLeftOutWithOneError) {
    MCController& mc = Heroine();
    engine().RunFrames(1);
    mc.setEmotionSkin("Emotions/Shy");
    mc.setClothesSkin("Clothes/Cape");
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(Errors("Clothes/Cape"), 1u);
    // The unknown name is stored all the same, so later rebuilds look it up and report it again.
    EXPECT_EQ(mc.clothesSkin, "Clothes/Cape");
    EXPECT_TRUE(ShowsNoneOf(mc, kDefaultClothes));
    EXPECT_TRUE(Wears(mc, "Emotions/Shy"));
    EXPECT_TRUE(Wears(mc, kDefaultShoes));
    // Unknown clothes leave the slot empty; there is no fallback to the default clothes.
    EXPECT_EQ(SkeletonOf(mc).FindSlot("top")->attachment, nullptr);

    mc.addEmotionSkin("Emotions/Giggle");  // the stored bad name again, and the added one
    EXPECT_EQ(Errors("Emotions/Giggle"), 1u);
    EXPECT_TRUE(Wears(mc, "Emotions/Shy"));
    mc.setClothesSkin("Clothes/Bikini");
    EXPECT_TRUE(Wears(mc, "Clothes/Bikini"));
    // One error came from setting the cape, then two from adding the unknown emotion, which looked
    // up the cape again. Setting the bikini replaced the bad name and logged nothing, so the total
    // stays at three.
    EXPECT_EQ(Errors(), 3u);
}

// A level's Start may run before the heroine's: Awake has already taken her skeleton.
TEST_F(MCControllerTest, CanBeDressedBeforeItsStart) {
    // No frame has run yet, so everything up to RunFrames happens before her Start.
    MCController& mc = Heroine();
    ASSERT_NE(mc.mcSkeleton, nullptr);
    EXPECT_TRUE(Wears(mc, kDefaultClothes));
    mc.setEmotionSkin("Emotions/Angry");
    mc.addEmotionSkin("Emotions/Cry");
    mc.PlayAnimation("Walk", true);
    engine().RunFrames(1);
    EXPECT_TRUE(Wears(mc, "Emotions/Cry"));  // her own Start does not undo what the level did
    // Her Start must leave a track that is already playing alone, or the level's choice would be
    // lost on the first frame.
    EXPECT_EQ(mc.mcAnimState->GetCurrent(0)->GetAnimation().Name(), "Walk");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(MCControllerTest, AHeroineWithoutSkeletonSaysSoOnce) {
    GameObject& o = engine().CreateObject("bare");
    auto& mc = o.AddComponent<MCController>();
    mc.setEmotionSkin("Emotions/Angry");
    EXPECT_EQ(mc.PlayAnimation("Idle", true), nullptr);
    engine().RunFrames(1);
    // The setter, the play request and a frame have each had a chance to complain, yet the total
    // is one. The next check shows it is the message about the missing component.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(Errors("no SkeletonAnimation"), 1u);
}

TEST_F(MCControllerTest, PlayAnimationReplacesTrackZeroAtOnce) {
    MCController& mc = Heroine();
    engine().RunFrames(1);
    TrackEntry* walk = mc.PlayAnimation("Walk", true);
    ASSERT_NE(walk, nullptr);
    // At 60 frames a second, the rate the wait further down assumes, 20 frames are about 0.33
    // seconds, just over the 0.3 checked next.
    engine().RunFrames(20);
    EXPECT_GT(walk->TrackTime(), 0.3f);

    bool walkEnded = false;
    walk->End = [&](TrackEntry&) { walkEnded = true; };
    TrackEntry* shock = mc.PlayAnimation("Shock", false);
    ASSERT_NE(shock, nullptr);
    EXPECT_EQ(mc.mcAnimState->GetCurrent(0), shock);
    EXPECT_EQ(shock->GetAnimation().Name(), "Shock");
    EXPECT_FALSE(shock->Loop());
    EXPECT_EQ(shock->TrackTime(), 0.0f);
    // No frame has run since the new animation was asked for, so the old entry must have ended
    // inside PlayAnimation. The entry is still read here, so it has to outlive its place on the
    // track.
    EXPECT_TRUE(walk->Ended());
    EXPECT_TRUE(walkEnded);

    bool completed = false;
    shock->Complete = [&](TrackEntry&) { completed = true; };
    // The cast drops the fraction and two frames make up for it: 0.99 seconds gives 59 + 2 = 61
    // frames, more than the 59.4 needed.
    engine().RunFrames(static_cast<int>(shock->GetAnimation().Duration() * 60) + 2);
    EXPECT_TRUE(completed);

    EXPECT_EQ(mc.PlayAnimation("Moonwalk", true), nullptr);
    EXPECT_EQ(Errors("Moonwalk"), 1u);
    // A failed request leaves the track as it was. The shock animation has completed by now and
    // does not loop, but it is still the current entry.
    EXPECT_EQ(mc.mcAnimState->GetCurrent(0), shock);
}

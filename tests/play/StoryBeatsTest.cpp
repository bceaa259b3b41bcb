// Levels 4 to 12 heard and seen from start to win, played by the bot through the real input queue:
// every sound of the level's script is heard, every look and animation the heroine and the cast
// need is shown, and every bubble the player reads says its line, in the order the story tells it.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "levels/MCController.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/ui/Label.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

/// What a player notices, frame by frame: "sound:<clip>" when a clip starts sounding, "anim:",
/// "clothes:", "shoes:", "emotion:" when the heroine changes, "<figure>:<animation>" for the
/// rest of the cast, and "text:<line>" when a bubble shows a new line.
class Timeline {
public:
    // Meant to be called once a frame. It compares what is sounding and showing with what the last
    // call saw and records only the differences. The heroine may be null; her four entries then
    // stay as they were.
    void Watch(vel::GameObject& level, MCController* heroine) {
        // Advanced before anything is recorded, so the first watched frame is 1 and the 0 that
        // Missing starts from admits every beat.
        ++frame_;
        std::map<std::string, bool> sounding;
        // Sounds are keyed by clip name, so two sources playing the same clip count as one sound.
        for (const auto& [id, audio] : Korvel::Sound::SoundManager::soundsAudio())
            if (audio->Clip && audio->AudioSource() && audio->AudioSource()->isPlaying()) sounding[audio->Clip->name()] = true;
        // A clip makes a beat on the first frame it is heard. A loop therefore gives one beat, and
        // the same clip gives another only after at least one watched frame of silence.
        for (const auto& [clip, on] : sounding)
            if (!sounding_.count(clip)) Add("sound:" + clip);
        // Replaces the whole set, so a clip that has ended drops out and can be reported when it
        // next starts.
        sounding_ = std::move(sounding);
        if (heroine) {
            // Only track 0 is followed. A missing state or an empty track gives an empty name,
            // which Change remembers without making a beat.
            vel::TrackEntry* entry = heroine->mcAnimState ? heroine->mcAnimState->GetCurrent(0) : nullptr;
            Change("anim", entry ? entry->GetAnimation().Name() : "");
            Change("clothes", heroine->clothesSkin);
            Change("shoes", heroine->shoesSkin);
            Change("emotion", heroine->emotionSkin);
        }
        for (vel::SkeletonAnimation* figure : level.GetComponentsInChildren<vel::SkeletonAnimation>()) {
            // Her skeleton is already followed as "anim"; without this it would be reported a
            // second time under its path.
            if (heroine && figure == heroine->mcAnimation.get()) continue;
            vel::TrackEntry* entry = figure->state().GetCurrent(0);
            // Unlike the heroine's, an empty track here leaves the last name standing, so a figure
            // that goes from Idle to nothing and back to Idle makes one beat, not two.
            if (entry) Change(Path(figure->transform(), level.transform()), entry->GetAnimation().Name());
        }
        for (vel::Label* label : level.GetComponentsInChildren<vel::Label>()) {
            // A hidden or empty label is passed over without forgetting its line, so a bubble that
            // hides and returns with the same words makes no new beat.
            if (!label->gameObject().activeInHierarchy() || label->text.empty()) continue;
            // A label met for the first time gets an empty entry here, so its first visible line
            // always differs and is recorded.
            std::string& shown = texts_[label];
            if (shown != label->text) Add("text:" + label->text);
            shown = label->text;
        }
    }
    /// The beats not found in order, each searched from the frame of the one before it (what
    /// happens on one frame has no order).
    std::vector<std::string> Missing(const std::vector<std::string>& expected) const {
        std::vector<std::string> missing;
        // Each recorded beat can answer one expected beat only, so a story that names the same
        // beat twice needs it to happen twice.
        std::vector<bool> used(beats_.size());
        int fromFrame = 0;
        for (const std::string& beat : expected) {
            // The search restarts at the first beat each time and skips earlier frames. If
            // "anim:Cry" and "sound:Cry" both fall on frame 7, the story may list them either way
            // round, since frame 7 is not before frame 7.
            std::size_t found = 0;
            while (found < beats_.size() && (beats_[found].frame < fromFrame || used[found] || beats_[found].what != beat)) ++found;
            if (found == beats_.size()) {
                // The starting frame is not moved for a beat that was not found, so the rest of
                // the story is still searched from the last one that was.
                missing.push_back(beat);
                continue;
            }
            used[found] = true;
            // The earliest match is taken, which leaves the most room for the beats that follow.
            fromFrame = beats_[found].frame;
        }
        return missing;
    }
    // One line per beat with its frame number, in recording order; within a frame the sounds come
    // first, then the heroine, the cast and the bubbles.
    std::string Dump() const {
        std::string all;
        for (const Beat& beat : beats_) all += "  " + std::to_string(beat.frame) + " " + beat.what + "\n";
        return all;
    }

private:
    /// A figure by its place in the level: the two boys of one skeleton share their names.
    static std::string Path(const vel::Transform& figure, const vel::Transform& root) {
        std::string path = figure.gameObject().name();
        // Climbs from the figure and stops below the root, so the level's own name is left out:
        // Man under NPC under GameScreen gives "GameScreen/NPC/Man", the form the stories use.
        for (const vel::Transform* up = figure.parent(); up && up != &root; up = up->parent())
            path = up->gameObject().name() + "/" + path;
        return path;
    }
    void Change(const std::string& what, const std::string& now) {
        std::string& last = last_[what];
        // An empty value is stored but not reported. Walk, Walk gives one beat, while Walk, empty,
        // Walk gives two, because the empty value in between counts as a change.
        if (now != last && !now.empty()) Add(what + ":" + now);
        last = now;
    }
    void Add(std::string what) { beats_.push_back({frame_, std::move(what)}); }
    struct Beat {
        int frame;
        std::string what;
    };
    // Filled by Add alone with a frame number that only grows, so the beats stand in frame order.
    std::vector<Beat> beats_;
    int frame_ = 0;
    // The clips heard at the last call. Only the keys matter, as a silent clip has no entry.
    std::map<std::string, bool> sounding_;
    // The last value under each prefix: "anim", "clothes", "shoes" and "emotion" for the heroine,
    // a path for every other figure.
    std::map<std::string, std::string> last_;
    // The pointers serve as keys and are never followed through this map.
    std::map<const vel::Label*, std::string> texts_;
};

// One play of one level. The story is checked as a single ordered list, the other beats one by
// one. Beats that happen without being listed fail nothing, so a row names only what matters to
// it.
struct BeatsCase {
    const char* name;
    int level;
    std::vector<std::pair<std::string, int>> stored;  // prefs a last pass left
    std::vector<std::string> story;                   // beats in the order the story tells them
    std::vector<std::string> also;                    // beats that must show, in any order
};

void PrintTo(const BeatsCase& c, std::ostream* os) { *os << c.name; }

class StoryBeatsTest : public PlayHarness, public ::testing::WithParamInterface<BeatsCase> {};

TEST_P(StoryBeatsTest, EverySoundLookAndLineOfTheLevelComesInTheOrderOfItsStory) {
    const BeatsCase& c = GetParam();
    AutoplayBot* bot = nullptr;
    // The callback writes the stored choices and attaches the bot. The loop below uses that
    // pointer, so the callback must have run by the time StartAtLevel returns.
    StartAtLevel(c.level, [&] {
        for (const auto& [key, value] : c.stored) vel::PlayerPrefs::SetInt(key, value);
        // Stops the bot after one level, which is why exactly one win is expected below.
        bot = &AutoplayBot::Attach(engine(), {.stopAfterLevels = 1});
    });
    Timeline timeline;
    // Kept to compare addresses: once another level is current it no longer matches, and Watch is
    // not handed a level that has been replaced.
    vel::GameObject* level = &Level();
    // The condition doubles as the observer: each time it is asked, it samples the level before it
    // says whether the bot has ended. A bot that does not end within the limit fails the test
    // here.
    ASSERT_TRUE(RunUntil(
        [&] {
            // Until the window closes over this level's win, then the next level loads.
            if (levels().currentLevel.get() == level) timeline.Watch(*level, levels().mcController.get());
            return bot->ended();
        },
        150));
    // The loop stops on ended() alone, so these three checks make sure that the end was a single
    // win without a retry.
    EXPECT_TRUE(bot->finished());
    EXPECT_EQ(bot->wins, 1);
    EXPECT_EQ(bot->retries, 0);
    std::vector<std::string> missing = timeline.Missing(c.story);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(missing.empty()) << "first beat not seen in order: " << missing.front() << "\nseen:\n" << timeline.Dump();
    // Each beat gets a search of its own from the first frame with nothing marked as used, so it
    // may match a beat the story has already claimed, as "anim:Shy" does in TheModestBoy.
    for (const std::string& beat : c.also)
        EXPECT_TRUE(timeline.Missing({beat}).empty()) << beat << " never seen\nseen:\n" << timeline.Dump();
}

// Levels 7 and 12 appear twice to cover both choices. With nothing stored, BoyGiau is the one who
// turns Sad and the leaf dress is worn; with Selected_Boy or Selected_Dress stored as 0, it is
// BoyNgheo who turns Sad and the red dress that is worn. A figure's beat has to match its full
// path in the level, so moving or renaming an object there means changing its rows here.
INSTANTIATE_TEST_SUITE_P(
    Levels4To12, StoryBeatsTest,
    ::testing::Values(
        BeatsCase{"ThePipes", 4, {},
                  {"emotion:Emotions/Cry", "anim:Cry", "sound:Cry",
                   "text:Be strong, big girl. Let's go to night club to have some fun.",
                   "sound:Smirk", "text:But I will have to change first!", "emotion:Emotions/Default_Emotion",
                   "shoes:Shoes/Shoes_Default_Walk", "anim:Walk", "sound:FootStep", "sound:WaterDrop",
                   "text:I need to connect the water pipes first.", "clothes:Clothes/Towel", "shoes:Shoes/Foot_Idle",
                   "sound:TubeRight", "sound:Shower", "sound:FootStepWater", "shoes:Shoes/Foot_Walk",
                   "anim:Walk_Wear_Towel"},
                  {"shoes:Shoes/Shoes_Default_Idle", "anim:Idle", "IntroScreen/Friend:Idle"}},
        BeatsCase{"TheNewDress", 5, {},
                  {"clothes:Clothes/Towel", "shoes:Shoes/Foot_Idle", "sound:HumbleWoman", "text:I need to change cloth",
                   "clothes:Clothes/Bikini", "sound:ChangeCloth", "clothes:Clothes/Night_Club_Dress",
                   "shoes:Shoes/High_Heels_Idle"},
                  {"anim:Idle"}},
        BeatsCase{"TheDog", 6, {},
                  {"clothes:Clothes/Night_Club_Dress", "anim:Walk", "GameScreen/NPC/Man:Run", "sound:HighHeels",
                   "sound:MaleStep", "sound:MaleLaugh", "GameScreen/NPC/Man:Idle", "emotion:Emotions/Angry",
                   "sound:DogBark", "GameScreen/Dog/DogAnim:Bark", "sound:DogChase", "GameScreen/NPC/DogAnim:Bark",
                   "emotion:Emotions/Smile", "sound:GirlSmirk"},
                  {"shoes:Shoes/High_Heels_Walk", "shoes:Shoes/High_Heels_Idle", "anim:Idle", "sound:DogGrowl",
                   "sound:RunAway"}},
        BeatsCase{"TheModestBoy", 7, {},
                  {"clothes:Clothes/Night_Club_Dress", "sound:HeelSteps", "sound:GirlHum", "text:I feel happier now",
                   "GameScreen/BoyNgheo/Boy/Skeleton:Walk", "GameScreen/BoyGiau/Boy/Skeleton:Walk", "anim:Thinking",
                   "sound:BoyHey", "text:Who should I choose?", "text:Choose him?", "sound:ChoiceClick", "sound:GirlGiggle",
                   "sound:ManSigh", "anim:Shy", "emotion:Emotions/Shy", "GameScreen/BoyGiau/Boy/Skeleton:Sad"},
                  {"shoes:Shoes/High_Heels_Walk", "shoes:Shoes/High_Heels_Idle", "anim:Walk", "anim:Shy"}},
        BeatsCase{"TheRichBoy", 7, {{"Selected_Boy", 0}},
                  {"text:Who should I choose?", "sound:ChoiceClick", "sound:GirlGiggle", "sound:ManSigh", "anim:Shy",
                   "emotion:Emotions/Shy", "GameScreen/BoyNgheo/Boy/Skeleton:Sad", "text:Let's have some fun"},
                  {}},
        BeatsCase{"TheRival", 8, {},
                  {"sound:CoupleSteps", "anim:Walk_Hold_Hand", "GameScreen/boyChacracter/BoyNgheo/Skeleton:Walk_Hold_Hand",
                   "GameScreen/girlCharacter/Girl:Walk", "sound:BoyHello", "sound:GirlHuff", "emotion:Emotions/Angry",
                   "sound:SpiderDrop", "GameScreen/spiderWeb/spider:Idle", "sound:SpiderLand", "sound:GirlScream",
                   "sound:HeelsRun", "GameScreen/girlCharacter/Girl:Runaway", "emotion:Emotions/Smile",
                   "sound:GirlChuckle"},
                  {"anim:Idle"}},
        BeatsCase{"ThePhotographer", 9, {},
                  {"anim:Stand_Talking_Wear_Night_Club_Offset", "emotion:Emotions/Shy",
                   "GameScreen/boyChacracter/BoyNgheo/Skeleton:Standing_Smile_Talking",
                   "GameScreen/stalker/Figure:Take_Picture", "sound:Shutter", "anim:Shock", "emotion:Emotions/Shock",
                   "sound:Rustle", "GameScreen/stalker/Figure:Run_Away", "emotion:Emotions/Joke", "anim:Walk_Hold_Hand",
                   "GameScreen/boyChacracter/BoyNgheo/Skeleton:Walk_Hold_Hand", "sound:CoupleSteps"},
                  {}},
        BeatsCase{"TheFallingPots", 10, {},
                  {"emotion:Emotions/Smile", "anim:Idle_2", "sound:PotsCreak", "emotion:Emotions/Shock", "anim:Shock",
                   "GameScreen/BoyParent/BoyNgheo/Skeleton:Scared", "sound:FallWhistle", "sound:PotThud", "sound:PotSmash",
                   "anim:Walk_Hold_Hand", "GameScreen/BoyParent/BoyNgheo/Skeleton:Walk_Hold_Hand",
                   "sound:HeelsOnPavement"},
                  {}},
        BeatsCase{"TheHiddenKey", 11, {},
                  {"GameScreen/BoyParent/BoyNgheo/Skeleton:Find Key", "sound:Rummage", "sound:Gasp",
                   "GameScreen/BoyParent/BoyNgheo/Skeleton:Scared", "text:The door is locked! We're stuck in here!",
                   "sound:CarpetSwish", "sound:KeyJingle", "sound:DoorCreak", "sound:HeelsOnFloor",
                   "GameScreen/BoyParent/BoyNgheo/Skeleton:Walk", "anim:Walk"},
                  {}},
        BeatsCase{"TheLeafDress", 12, {},
                  {"GameIntro/BoyParentIntro/BoyNgheo/Skeleton:Sit", "emotion:Emotions/Shy", "sound:CafeMurmur",
                   "text:Wait for me, I'll be right back!", "anim:Walk", "sound:HeelsOnFloor",
                   "text:Which dress should I wear?", "sound:DressPick", "text:Wear the leaf dress?",
                   "clothes:Clothes/Leaf_Dress", "sound:DressRustle", "GameScene_End/BoyParentSceneEnd/Skeleton:Kiss",
                   "emotion:Emotions/Kiss", "sound:Kiss"},
                  {"anim:Idle_2", "shoes:Shoes/High_Heels_Walk"}},
        BeatsCase{"TheRedDress", 12, {{"Selected_Dress", 0}},
                  {"text:Which dress should I wear?", "sound:DressPick", "clothes:Clothes/Red_Dress", "sound:DressRustle",
                   "GameScene_End/BoyParentSceneEnd/Skeleton:Kiss", "emotion:Emotions/Kiss", "sound:Kiss"},
                  {}}),
    [](const ::testing::TestParamInfo<BeatsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test

// Level 7 played as a person would: the two boys pitch themselves, and the choice is made by
// releasing a finger on a heart badge. The modest boy goes through a dialog; the rich boy costs a
// rewarded video from the simulator; the choice is stored at once and decides the ending.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "levels/ChosenBoy.h"
#include "play/CoupleLevelsSupport.h"
#include "platform/core/Engine.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "screens/NoVideoNote.h"

namespace play_test {
namespace {

// Plays level 7 with simulated taps and drags and checks what appears on the screen, what is
// stored and which events are logged. The helpers find the level's controller and objects when
// called, so a test must first start the level with StartAtLevel or OpenForInput. It can then act
// on a badge or the dialog, let simulated time pass with Run, and read the result. SelectedBoy and
// the store use the same numbers: -1 for nothing stored, 0 for the modest boy, 1 for the rich one.
// The final test needs no fixture and uses its own directory and process.
class Level7Test : public CoupleLevelsTest {
protected:
    Level7Controller& level() { return Controller<Level7Controller>(); }
    void TapOn(std::string_view path) { Tap(LevelPoint(path)); }
    int VideoRequests() {
        int n = 0;
        for (const auto& e : Events("ad_rv_click"))
            if (Text(e, "button_name") == "Level7_Button") ++n;
        return n;
    }
    // True when the level waits for a choice: input is accepted, both badges are out and the
    // dialog is not. A dialog left open, a hidden badge or a choice already made each turns it
    // false, so tests use it to show that nothing was chosen.
    bool ChoiceOpen() {
        return Playable() && Active("GameScreen/BoyNgheoButton") && Active("GameScreen/BoyGiauButton") &&
               !Active("GameScreen/BoyNgheoConfirmDialog");
    }
    std::string Said() { return level().mcTalkText->text; }
    float GiauBadgeAlpha() {
        return LevelObject("GameScreen/BoyGiauButton/Look/Disc").gameObject().GetComponent<vel::SpriteRenderer>()->color.a;
    }
    void ChooseNgheo() {
        TapOn("GameScreen/BoyNgheoButton");
        Run(0.2);
        TapOn("GameScreen/BoyNgheoConfirmDialog/OK");
    }
    void ChooseGiau() {
        TapOn("GameScreen/BoyGiauButton");
        Run(kAd + kLate + kGrace + 0.3);  // a skip waits out the grace time for a late reward
    }
    /// The ending of the chosen boy: she has walked to him, shy, hearts above, the other one sad.
    void ExpectEnding(bool giau) {
        // The ending plays out over time, so it must run before the checks; call this right after
        // the choice is made.
        Run(3.2);
        float heroineX = Heroine().transform().position().x;
        float boyX = LevelObject(giau ? "GameScreen/BoyGiau/Boy" : "GameScreen/BoyNgheo/Boy").position().x;
        EXPECT_LT(std::abs(heroineX - boyX), 2.2f) << "she walked to the chosen boy";
        EXPECT_TRUE(Active("GameScreen/HeartAnchor/heart_effect"));
        EXPECT_EQ(Heroine().emotionSkin, "Emotions/Shy");
        auto* loser = (giau ? level().boyNgheoAnim : level().boyGiauAnim).get();
        EXPECT_EQ(loser->state().GetCurrent(0)->GetAnimation().Name(), "Sad");
        if (giau) {
            EXPECT_TRUE(Active("Canvas/McTalk"));
            EXPECT_EQ(Said(), "Let's have some fun");
            vel::Vector3 hearts = LevelObject("GameScreen/HeartAnchor/heart_effect").localPosition();
            EXPECT_NEAR(hearts.x, 0.92, 1e-4);
            EXPECT_NEAR(hearts.z, -10, 1e-4);
        } else {
            // McTalk also carried the intro lines, so it must be gone by the time McTalk2 shows.
            EXPECT_TRUE(Active("Canvas/McTalk2"));
            EXPECT_FALSE(Active("Canvas/McTalk"));
        }
    }
};

// Each wait has its own limit in seconds, and the checks after it read the scene at that moment,
// so her turns must be tested between the waits: 180 while the modest boy speaks, 0 once the rich
// boy does.
TEST_F(Level7Test, TheIntroSaysItsLinesThroughTheLanguageFilesAndOpensTheChoice) {
    StartAtLevel(7);
    ASSERT_TRUE(RunTill([&] { return Active("Canvas/McTalk"); }, 8));
    EXPECT_EQ(Said(), "I feel happier now");
    ASSERT_TRUE(RunTill([&] { return Active("Canvas/BoyNgheoTalk"); }, 8));
    EXPECT_EQ(Heroine().transform().localEulerAngles().y, 180) << "she turns to the modest boy";
    ASSERT_TRUE(RunTill([&] { return Active("Canvas/BoyGiauTalk"); }, 4));
    EXPECT_EQ(Heroine().transform().localEulerAngles().y, 0) << "then to the rich one";
    EXPECT_FALSE(Active("GameScreen/BoyGiauButton"));
    ASSERT_TRUE(RunTill([&] { return Playable(); }, 4));
    EXPECT_EQ(Said(), "Who should I choose?");
    EXPECT_TRUE(ChoiceOpen());
    EXPECT_EQ(Errors(), 0u);
}

// One video situation and what must follow from it. The expected requests are counted from
// ad_rv_click events; logged is a message that must appear exactly once, or null when no message
// is checked.
struct VideoCase {
    const char* name;
    double fill;
    std::vector<vel::RewardedOutcome> outcomes;
    int requests;
    const char* logged;
    bool wins;
};

class Level7VideoTest : public Level7Test, public ::testing::WithParamInterface<VideoCase> {};

// The rich boy's badge: the price shows before the tap, and only a finished video chooses him.
TEST_P(Level7VideoTest, TheRichBoysBadge) {
    const VideoCase& c = GetParam();
    Videos(c.fill);
    if (!c.outcomes.empty()) ScriptVideos(c.outcomes);
    OpenForInput(7);
    // The badge's alpha depends on a video being ready, so the load time has to pass before it is
    // read.
    Run(kLoad + 0.2);
    if (c.fill == 0)
        EXPECT_LT(GiauBadgeAlpha(), 1.0f) << "no video to pay with: dimmed";
    else
        EXPECT_EQ(GiauBadgeAlpha(), 1.0f);
    EXPECT_TRUE(Active("GameScreen/BoyGiauButton/Look/VideoIcon")) << "the price is shown before the tap";
    TapOn("GameScreen/BoyGiauButton");
    if (c.fill == 0) {
        auto* note = levels().uiPanelControl->noVideoNote.get();
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->gameObject().activeInHierarchy()) << "the short no-video note";
    }
    Run(kAd + kLate + kGrace + 0.3);  // a skip waits out the grace time for a late reward
    EXPECT_EQ(VideoRequests(), c.requests);
    if (c.logged) {
        EXPECT_EQ(Logged(c.logged), 1u);
    }
    if (c.wins) {
        EXPECT_EQ(SelectedBoy(), 1);
        // A second store opened on the same directory reads what has reached the disk, not what
        // the running engine holds in memory. The default of -1 tells a missing value from 0,
        // which is the modest boy.
        EXPECT_EQ(vel::PrefStore(engine().dataDir()).GetInt("Selected_Boy", -1), 1) << "on disk before any save";
        EXPECT_FALSE(Playable());
        ExpectEnding(true);
        Picture ending = Shot("level7_ending_rich.png");
        ExpectDrawnAt(ending, LevelObject("GameScreen/HeartAnchor/heart_effect").position(), "the hearts");
        ExpectWonAndPaid(7);
    } else {
        EXPECT_EQ(SelectedBoy(), -1) << "nothing stored";
        EXPECT_TRUE(ChoiceOpen());
        Run(6);
        EXPECT_FALSE(Mark().shown);
    }
}

// GoogleTest builds each test's name from the case name, so these must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Outcomes, Level7VideoTest,
                         ::testing::Values(VideoCase{"NoVideoDoesNothing", 0, {}, 0, nullptr, false},
                                           VideoCase{"FailedLogsOnly", 1, {vel::RewardedOutcome::Fail}, 1, "fail video", false},
                                           VideoCase{"SkippedLogsOnly", 1, {vel::RewardedOutcome::Skip}, 1, "skip video", false},
                                           VideoCase{"FinishedChoosesTheRichBoy", 1, {vel::RewardedOutcome::Complete}, 1, nullptr, true}),
                         [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST_F(Level7Test, TheDialogsCloseBringsTheBadgesBackAndItsOkChoosesTheModestBoy) {
    OpenForInput(7);
    TapOn("GameScreen/BoyNgheoButton");
    EXPECT_TRUE(Active("GameScreen/BoyNgheoConfirmDialog"));
    EXPECT_FALSE(Active("GameScreen/BoyNgheoButton"));
    EXPECT_FALSE(Active("GameScreen/BoyGiauButton"));
    TapOn("GameScreen/BoyNgheoConfirmDialog/Close");
    EXPECT_TRUE(ChoiceOpen());
    EXPECT_EQ(SelectedBoy(), -1);
    ChooseNgheo();
    EXPECT_EQ(SelectedBoy(), 0);
    EXPECT_EQ(vel::PrefStore(engine().dataDir()).GetInt("Selected_Boy", -1), 0) << "on disk before any save";
    EXPECT_FALSE(Playable());
    EXPECT_FALSE(Active("GameScreen/BoyNgheoConfirmDialog"));
    ExpectEnding(false);
    ExpectWonAndPaid(7);
    EXPECT_EQ(VideoRequests(), 0);
}

TEST_F(Level7Test, PicturesOfTheChoiceAndTheModestEnding) {
    OpenForInput(7);
    Run(kLoad + 0.5);
    Picture choice = Shot("level7_choice.png");
    ExpectDrawnAt(choice, Heroine().transform().position() + vel::Vector3{0, 2, 0}, "the heroine");
    ExpectDrawnAt(choice, LevelObject("GameScreen/BoyNgheoButton").position(), "the modest boy's badge");
    ExpectDrawnAt(choice, LevelObject("GameScreen/BoyGiauButton/Look/VideoIcon").position(), "the video price", 16);
    ExpectDrawnAt(choice, LevelObject("GameScreen/BoyNgheo/Boy").position() + vel::Vector3{0, 2, 0}, "the modest boy");
    ExpectDrawnAt(choice, LevelObject("GameScreen/BoyGiau/Boy").position() + vel::Vector3{0, 2, 0}, "the rich boy");
    TapOn("GameScreen/BoyNgheoButton");
    Run(0.2);
    Shot("level7_dialog.png");
    TapOn("GameScreen/BoyNgheoConfirmDialog/OK");
    Run(3.3);
    Picture ending = Shot("level7_ending_modest.png");
    ExpectDrawnAt(ending, LevelObject("GameScreen/HeartAnchor/heart_effect").position(), "the hearts");
    ExpectDrawnAt(ending, Heroine().transform().position() + vel::Vector3{0, 2, 0}, "the heroine");
}

TEST_F(Level7Test, TheReleaseCountsNotThePress) {
    OpenForInput(7);
    ScreenPoint badge = LevelPoint("GameScreen/BoyNgheoButton"), away = ScreenOfWorld({-3.5f, -4.5f, 0});
    // The away point must be clear of the interface, or the second drag would be dropped for
    // starting on it and prove nothing about the release.
    ASSERT_FALSE(vel::UiSystem::Current().IsPointerOverUi(away));
    // A press on the badge chooses nothing while the finger is down, nor when it lifts elsewhere...
    Begin(DragScript(badge, away, 0.5));
    // At 0.2 s into a drag of 0.5 s the finger is still down; FinishGesture plays the remaining
    // 0.3 s and lifts it at the away point.
    Run(0.2);
    EXPECT_FALSE(Active("GameScreen/BoyNgheoConfirmDialog")) << "the press alone";
    FinishGesture();
    EXPECT_TRUE(ChoiceOpen());
    // ...and a finger that lifts on it does, wherever it came down.
    Drag(away, badge, 0.5);
    EXPECT_TRUE(Active("GameScreen/BoyNgheoConfirmDialog"));
    // A release on nothing is ignored.
    Tap(away);
    EXPECT_TRUE(Active("GameScreen/BoyNgheoConfirmDialog"));
}

TEST_F(Level7Test, AFingerThatCameDownOnTheInterfaceChoosesNobody) {
    OpenForInput(7);
    vel::GameObject* hint = levels().uiPanelControl->buttonHint.get();
    ASSERT_NE(hint, nullptr);
    ScreenPoint onHud = ScreenOf(hint->transform());
    // Makes sure the press does land on the interface; otherwise the drag would open the dialog,
    // as one from open ground does.
    ASSERT_TRUE(vel::UiSystem::Current().IsPointerOverUi(onHud));
    Drag(onHud, LevelPoint("GameScreen/BoyNgheoButton"), 0.5);
    EXPECT_TRUE(ChoiceOpen()) << "the press was meant for the HUD";
}

TEST_F(Level7Test, ADoubleTapOnTheVideoBadgeAsksOnceAndWinsOnce) {
    // Two finished videos are scripted so that a second request, if one were made, would have an
    // outcome to play and show up in the counts.
    ScriptVideos({vel::RewardedOutcome::Complete, vel::RewardedOutcome::Complete});
    OpenForInput(7);
    Run(kLoad + 0.2);
    TapOn("GameScreen/BoyGiauButton");
    TapOn("GameScreen/BoyGiauButton");
    Run(kAd + kLate + 0.5);
    TapOn("GameScreen/BoyGiauButton");
    EXPECT_EQ(VideoRequests(), 1);
    EXPECT_EQ(SelectedBoy(), 1);
    ExpectWonAndPaid(7);
}

TEST_F(Level7Test, TapsDuringTheIntroChooseNothing) {
    StartAtLevel(7);
    ASSERT_TRUE(RunTill([&] { return Active("Canvas/BoyGiauTalk"); }, 15));
    // The badges are not out yet; their places are tapped anyway.
    Tap(ScreenOfWorld({-1.2f, -1.0f, 0}));
    Tap(ScreenOfWorld({4.1f, -1.0f, 0}));
    ASSERT_TRUE(RunTill([&] { return Playable(); }, 5));
    // A tap remembered from the intro would show here as an open dialog, and below as a video
    // request.
    EXPECT_TRUE(ChoiceOpen());
    EXPECT_EQ(VideoRequests(), 0);
}

// The choice must outlive a crash in the very next instant: a child process makes it and is
// killed before anything else can save.
TEST(Level7Choice, SurvivesASigkillRightAfterTheChoice) {
    // The process id keeps runs at the same time apart, and the removal clears what an earlier
    // process with the same id may have left.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("velmora-l7-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vel::EngineOptions options;
        options.dataDir = data;
        vel::Engine engine(options);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to save. If Store
        // returns false the child leaves with code 3 instead, and the parent's WIFSIGNALED check
        // fails. Using _exit keeps the child from running the test program's own exit handlers.
        if (ChosenBoy::Store(1)) kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    // The child must have ended before the store is reopened, so the data is read as the kill left
    // it.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not store the choice";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    {
        // The block closes the store before its directory is removed.
        vel::PrefStore reopened(data);
        EXPECT_EQ(reopened.GetInt("Selected_Boy", -1), 1);
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace play_test

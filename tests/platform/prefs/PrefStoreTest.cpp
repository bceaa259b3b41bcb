/*
 * Checks PrefStore against real files in a temporary folder, from plain round trips to a full
 * store, a damaged file and a process killed while saving. The common pattern is to write through
 * one store and read through another on the same folder, since a store also answers from its own
 * pending changes and would hide what is missing in the file. The kill test forks a child that
 * saves without pause and reports each finished save through a pipe, which gives the parent a
 * lower bound for what the file must hold.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "TempFolder.h"

using namespace vel;
using vel::test::TempFolder;

TEST(PrefStore, ValuesSurviveClosingAndReopening) {
    TempFolder folder;
    {
        PrefStore store(folder.path());
        store.SetString("LanguageSetting", "ChineseSimplified");
        store.SetString("empty", "");
        store.SetString("unicode", "Привет, 世界 \xF0\x9F\x8E\xAE");
        store.SetInt("Selected_Boy", 2);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetFloat("VolumeMusic", 0.3f);
        store.SetString("gone", "soon");
        ASSERT_TRUE(store.Save());
        // Deleted only after it was saved, so the removal itself has to reach the file.
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save());
    }
    PrefStore store(folder.path());
    EXPECT_EQ(store.GetString("LanguageSetting"), "ChineseSimplified");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("unicode"), "Привет, 世界 \xF0\x9F\x8E\xAE");
    EXPECT_EQ(store.GetInt("Selected_Boy"), 2);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    // Compared exactly, because a stored float must come back without any rounding.
    EXPECT_EQ(store.GetFloat("VolumeMusic", 1.0f), 0.3f);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetFloat("VolumeSoundFx", 1.0f), 1.0f);
    EXPECT_EQ(store.Path(), (folder / "prefs.sqlite").string());
}

TEST(PrefStore, UnsavedChangesAreSeenAtOnceButReachTheFileOnlyAtSave) {
    TempFolder folder;
    {
        PrefStore store(folder.path());
        store.SetInt("saved", 1);
        ASSERT_TRUE(store.Save());
        // Several pending changes to one key collapse to the last: set to 2, deleted, then set to
        // 4 reads as 4.
        store.SetInt("saved", 2);
        store.SetInt("unsaved", 3);
        store.DeleteKey("saved");
        EXPECT_FALSE(store.HasKey("saved"));
        store.SetInt("saved", 4);
        EXPECT_EQ(store.GetInt("saved"), 4);
        EXPECT_EQ(store.GetInt("unsaved"), 3);
        // Written at once, alone: the other pending changes stay pending.
        EXPECT_TRUE(store.SetStringNow("LanguageSetting", "French"));
    }
    PrefStore store(folder.path());
    // The store was closed without another Save, so its pending 4 is dropped and the file keeps
    // the 1 saved earlier.
    EXPECT_EQ(store.GetInt("saved"), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_EQ(store.GetString("LanguageSetting"), "French");
}

TEST(PrefStore, DeleteAllWaitsForSaveAndKeepsValuesSetAfterIt) {
    TempFolder folder;
    {
        PrefStore store(folder.path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        // Goes to the file while the DeleteAll is still pending; the Save that follows must remove
        // a and b but spare this newer value.
        EXPECT_TRUE(store.SetIntNow("c", 3));
        store.SetFloat("d", 4.5f);
        ASSERT_TRUE(store.Save());
    }
    PrefStore store(folder.path());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
    EXPECT_EQ(store.GetFloat("d"), 4.5f);
}

TEST(PrefStore, AGetOfAnotherKindGivesTheDefault) {
    TempFolder folder;
    PrefStore store(folder.path());
    store.SetString("text", "12");
    store.SetInt("int", 12);
    store.SetFloat("float", 12.0f);
    ASSERT_TRUE(store.Save());
    PrefStore reopened(folder.path());
    // The first store has the kinds from its own setters, the second has to learn them from the
    // file; both must refuse to convert, even the text "12" to a number.
    for (PrefStore* s : {&store, &reopened}) {
        EXPECT_EQ(s->GetInt("text", -1), -1);
        EXPECT_EQ(s->GetFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(s->GetString("int", "none"), "none");
        EXPECT_EQ(s->GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(s->GetInt("float", -1), -1);
        // A key of another kind still counts as present, so HasKey and a default from a getter can
        // disagree.
        EXPECT_TRUE(s->HasKey("text") && s->HasKey("int") && s->HasKey("float"));
    }
}

TEST(PrefStore, ASaveIntoAFullStoreFailsCleanlyAndTheNextOneWorks) {
    TempFolder folder;
    // Together the two texts need 180000 bytes. At SQLite's usual 4096 bytes a page, forty pages
    // hold 163840, so either fits alone but not both.
    const std::string filler(60000, 'f'), big(120000, 'b');
    PrefStore store(folder.path(), {.fileName = "prefs.sqlite", .maxPages = 40});
    store.SetString("filler", filler);
    store.SetString("score", "1");
    ASSERT_TRUE(store.Save());

    ScopedLogCapture log;
    store.SetString("score", big);
    store.SetString("other", "x");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error, store.Path()), 1u);
    EXPECT_EQ(store.GetString("score"), big) << "the failed change stays pending";
    {
        // A second store sees only what was committed, while the first one still answers with its
        // pending values.
        PrefStore reader(folder.path());
        EXPECT_EQ(reader.GetString("score"), "1");
        EXPECT_FALSE(reader.HasKey("other")) << "no half of the transaction reached the file";
        EXPECT_EQ(reader.GetString("filler"), filler);
        EXPECT_TRUE(reader.CheckIntegrity());
    }

    store.DeleteKey("filler");  // frees room for the pending change
    // The deletion and both changes left from the failed save go in together, which is why other
    // must now appear too.
    EXPECT_TRUE(store.Save());
    PrefStore reader(folder.path());
    EXPECT_EQ(reader.GetString("score"), big);
    EXPECT_EQ(reader.GetString("other"), "x");
    EXPECT_FALSE(reader.HasKey("filler"));
    EXPECT_TRUE(reader.CheckIntegrity());
}

TEST(PrefStore, AFileThatIsNoStoreIsKeptAsideAndANewOneStarted) {
    TempFolder folder;
    const std::string garbage(8192, 'g');
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store opens the file.
    std::ofstream(folder / "prefs.sqlite", std::ios::binary) << garbage;
    ScopedLogCapture log;
    PrefStore store(folder.path());
    EXPECT_EQ(log.Count(LogLevel::Error, "is kept as"), 1u);
    EXPECT_EQ(store.GetInt("Selected_Boy", 7), 7);
    store.SetInt("Selected_Boy", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefStore(folder.path()).GetInt("Selected_Boy"), 1);
    std::vector<std::filesystem::path> aside;
    // The name of the kept file is checked by its beginning only, as the rest of it is not fixed
    // here; rfind with position 0 tests for a prefix.
    for (auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(vel::test::ReadFileBytes(aside[0]), garbage) << "kept byte for byte";
}

namespace {

// Saves ever larger counters (and a text that must always match them) until killed; reports
// each counter whose save returned true through `ack`.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& folder, int ack) {
    Log::SetStderrEnabled(false);
    PrefStore store(folder);
    // Goes on from the value the previous round left, so the counter grows across all children.
    // The loop has no condition and ends only by a kill or an _exit.
    for (int counter = store.GetInt("counter");;) {
        ++counter;
        store.SetInt("counter", counter);
        store.SetString("text", "value " + std::to_string(counter));
        // _exit leaves without running the exit handlers inherited from the test process, and the
        // differing codes tell a failed save from a failed report.
        if (!store.Save()) _exit(2);
        // Reported only after Save returned true, so a number in the pipe stands for a committed
        // save.
        if (write(ack, &counter, sizeof counter) != sizeof counter) _exit(3);
    }
}

// Drains the pipe and returns the last number in it, or the fallback if there was none. It reads
// until the end of the pipe, so no process may still hold the write end open.
int LastAcknowledged(int ack, int fallback) {
    int value = fallback, counter;
    while (read(ack, &counter, sizeof counter) == sizeof counter) value = counter;
    return value;
}

}  // namespace

TEST(PrefStore, AKillDuringSavesLeavesTheLastCommittedValueAndAnIntactFile) {
    TempFolder folder;
    std::random_device seeder;
    const unsigned seed = seeder();
    // A failure prints the seed, since it decides the delays before the kills.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);

    int acknowledged = 0, rounds = 0;
    for (; rounds < 300 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // Does not return, so the child cannot run on into the parent's part of the loop.
            SaveUntilKilled(folder.path(), pipeFds[1]);
        }
        // Without this the parent would keep the pipe open itself, and draining it after the kill
        // would wait forever.
        close(pipeFds[1]);
        // Wait for the child's first committed save, so a busy machine still kills mid-loop.
        int first = 0;
        ASSERT_EQ(read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        acknowledged = first;
        // A random delay of up to 6 ms lets the kill fall at different points of a save from round
        // to round.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that it cannot write any more when the file is
        // opened below.
        waitpid(child, &status, 0);
        // A child that left through _exit after a failed save or report is caught here, because it
        // did not die by a signal.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;
        acknowledged = LastAcknowledged(pipeFds[0], acknowledged);
        close(pipeFds[0]);

        PrefStore store(folder.path());
        int counter = store.GetInt("counter");
        // The save in flight when the kill came may or may not have committed; nothing else.
        ASSERT_GE(counter, acknowledged) << "round " << rounds;
        // If 41 was the last number reported, the file may hold 41, or 42 when the kill came
        // between the commit and the report.
        ASSERT_LE(counter, acknowledged + 1) << "round " << rounds;
        // Counter and text were set under one Save, so a mismatch would mean that half a
        // transaction was kept.
        ASSERT_EQ(store.GetString("text"), counter ? "value " + std::to_string(counter) : "");
        ASSERT_TRUE(store.CheckIntegrity()) << "round " << rounds;
        acknowledged = counter;
    }
    // Each round waits for a first save that raises the counter by one, so after n rounds it is at
    // least n.
    EXPECT_GE(acknowledged, rounds) << "every round commits at least one save before the kill";
}

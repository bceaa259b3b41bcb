// A player's stored record under every way its store can fail or be damaged: the game starts,
// the stored record is never written over, what could not be read is kept aside, an error line
// says so, and saving works again as soon as it safely can.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "frame/GameManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/ProtectedPrefs.h"
#include "platform/app/Settings.h"
#include "platform/assets/JsonRecord.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefTable.h"
#include "screens/SaveFailedNotice.h"

namespace fs = std::filesystem;
using vel::LogLevel;
using vel::PrefBytes;
using vel::PrefCell;
using vel::PrefTable;

namespace {

// Damages or blocks the store between two runs of the game and checks what the next run makes of
// it. SaveAPlayer leaves a level 7 record, a test then locks the file or edits it through
// PrefTable, and Start loads the game, tries one more save and reports an Outcome. RawCell and
// EditStore open the file beneath the protected store and see its cells undeciphered, so they are
// used while no engine is running. The log capture lasts for a whole test, so tests that call
// Start repeatedly compare counts before and after.
fs::path FreshDir() {
    fs::path dir = fs::temp_directory_path() / ("velmora-damage-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

fs::path StoreFile(const fs::path& dir) { return dir / "protected.sqlite"; }

vel::EngineOptions On(const fs::path& dir) {
    vel::EngineOptions o;
    o.dataDir = dir;
    return o;
}

// A record at level 7 with 350 coins, saved by a normal run.
void SaveAPlayer(const fs::path& dir, int level = 7) {
    // Local to the function, so the engine is gone and the file released before a test touches it.
    vel::Engine engine(On(dir));
    GameManager* game = GameManager::Instance();
    // Has to come first: saving without a loaded record writes nothing.
    game->LoadPlayerCreated();
    game->dataCreatePlayer->currentLevel = level;
    game->dataCreatePlayer->lastLevel = level;
    game->SaveDataCreatePlayer();
}

// Returns a copy, because the found cell belongs to the table, which closes on return. A missing
// row becomes the text "(absent)", which keeps it distinct from a row holding NULL.
PrefCell RawCell(const fs::path& dir, const std::string& key) {
    PrefTable table(StoreFile(dir).string());
    const PrefCell* cell = table.Find(key);
    return cell ? *cell : PrefCell{std::string("(absent)")};
}

// A failed ASSERT leaves just this function, not the test that called it.
void EditStore(const fs::path& dir, const std::function<void(PrefTable&)>& edit) {
    PrefTable table(StoreFile(dir).string());
    edit(table);
    ASSERT_TRUE(table.Save());
}

// Another program holding the store's file, as SQLite's own locks do: a write lock on its lock
// bytes keeps every reader out until it lets go.
pid_t HoldLock(const fs::path& file, double seconds) {
    // The pipe lets the parent wait until the child really has the lock; otherwise the game could
    // open the store first.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    // The lock needs a process of its own, since fcntl locks do not conflict within the process
    // that holds them.
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        int fd = open(file.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000;  // SQLite's pending byte, then its reserved and shared bytes
        // One pending byte, one reserved byte and 510 shared bytes make 512.
        lock.l_len = 512;
        bool locked = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0;
        char byte = locked ? 1 : 0;
        // _exit ends the child without running the exit handlers and test output it inherited from
        // the parent. Its exit also drops the lock.
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        usleep(static_cast<useconds_t>(seconds * 1e6));
        _exit(locked ? 0 : 2);
    }
    // With the parent's write end closed, a child that dies early gives an end of file here
    // instead of a read that blocks forever.
    close(ready[1]);
    char byte = 0;
    // Turns a failed lock into -1, which the callers reject by asserting a positive process id.
    if (read(ready[0], &byte, 1) != 1 || byte != 1) child = -1;
    close(ready[0]);
    return child;
}

// Writes to files fail as on a full disk while it lives.
class DiskFull {
public:
    // Going over the file size limit normally ends the process with SIGXFSZ. The signal is ignored
    // before the limit drops, so a write returns an error instead, as it would on a full disk.
    DiskFull() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        // Lowers the soft limit and leaves the hard one, so the destructor can raise it again
        // without privileges. The limit applies to the whole process, so the object should live
        // briefly.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFull() {
        // Restored in reverse order: the limit goes up before the signal regains its old effect.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

struct Outcome {
    int startLevel = 0;
    std::vector<std::string> keptAside;
    // Taken after the load and before the extra save, so errors from that save are not included.
    std::size_t errorLines = 0;
    bool nextSaveWorks = false;
};

class RecordStoreDamageTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = FreshDir(); }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the game on the folder (load, count the day, draw the segment, save), then tries
    // one more save of a changed record.
    Outcome Start(const std::function<void()>& beforeNextSave = {}, const std::function<void()>& aroundStart = {}) {
        Outcome out;
        vel::Engine engine(On(dir_));
        // Set before the load, so that this start's first access to the store uses the test's
        // waiting time.
        vel::Settings::Current().Set("prefsBusyTimeoutSeconds", busyTimeout_);
        GameManager* game = GameManager::Instance();
        // aroundStart replaces the load and does not wrap it, so it must call LoadPlayerCreated
        // itself; the next step dereferences the record.
        if (aroundStart) aroundStart();
        else game->LoadPlayerCreated();
        out.startLevel = game->dataCreatePlayer->currentLevel;
        out.keptAside = UtilityGame::KeptAsideRecordKeys();
        // Copied now because the engine closes on return, while the test compares the texts
        // afterwards.
        for (const std::string& key : out.keptAside) kept_[key] = vel::ProtectedPrefs::GetString(key);
        out.errorLines = log_.Count(LogLevel::Error);
        if (beforeNextSave) beforeNextSave();
        // Changes the record, so the comparison below cannot be satisfied by the text that
        // start-up already saved.
        game->dataCreatePlayer->gameCount = 41;
        std::size_t before = log_.Count(LogLevel::Error, "could not be saved");
        game->SaveDataCreatePlayer();
        // A save counts as working if it logged no new failure and the store returns exactly the
        // current record; a silent refusal therefore counts as a failure.
        out.nextSaveWorks = log_.Count(LogLevel::Error, "could not be saved") == before &&
                            vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey) ==
                                vel::JsonRecord::ToJsonText(*game->dataCreatePlayer);
        return out;
    }
    // Loads through a fresh engine, as the next start of the game would, so Start must have
    // returned first.
    int StoredLevel() {
        vel::Engine engine(On(dir_));
        return UtilityGame::LoadDataCreatePlayer().currentLevel;
    }

    fs::path dir_;
    // In seconds. The default of 5 outlasts the two-second lock; the test that wants the opening
    // to fail lowers it to 0.1 against a lock of one second.
    double busyTimeout_ = 5;
    std::map<std::string, std::string> kept_;
    vel::ScopedLogCapture log_;
};

TEST_F(RecordStoreDamageTest, LockedForTwoSecondsAtStartWaitsAndReadsTheRecord) {
    SaveAPlayer(dir_);
    pid_t holder = HoldLock(StoreFile(dir_), 2.0);
    ASSERT_GT(holder, 0);
    auto started = std::chrono::steady_clock::now();
    Outcome out = Start();
    // Less than the full two seconds, because the child begins its sleep slightly before the
    // timing starts.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500)) << "it waited";
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(out.startLevel, 7);
    EXPECT_EQ(out.keptAside.size(), 0u);
    EXPECT_EQ(out.errorLines, 0u);
    EXPECT_TRUE(out.nextSaveWorks);
}

TEST_F(RecordStoreDamageTest, AStoreThatCannotBeOpenedIsLeftAsItIsUntilItCanBe) {
    SaveAPlayer(dir_);
    busyTimeout_ = 0.1;
    // Read before the lock is taken, since this read would be kept out as well.
    PrefBytes stored = std::get<PrefBytes>(RawCell(dir_, UtilityGame::kRecordKey));
    pid_t holder = HoldLock(StoreFile(dir_), 1.0);
    ASSERT_GT(holder, 0);
    Outcome out = Start([&] { waitpid(holder, nullptr, 0); });  // the lock is gone before the next save
    EXPECT_EQ(out.startLevel, 1) << "this session plays on a new record";
    // Nothing was read, so there is nothing to copy; an unreachable store is not treated as a
    // damaged one.
    EXPECT_EQ(out.keptAside.size(), 0u);
    EXPECT_GE(log_.Count(LogLevel::Error, "could not be opened; the stored record is left as it is"), 1u);
    // The session holds a level 1 record made while the store was shut. Saving it now would
    // destroy the level 7 player, so the save is refused even though the file is free again.
    EXPECT_FALSE(out.nextSaveWorks) << "the store opens again and holds a record: it is not written over";
    EXPECT_EQ(log_.Count(LogLevel::Error, "this session's record is not saved over it"), 1u);
    EXPECT_EQ(std::get<PrefBytes>(RawCell(dir_, UtilityGame::kRecordKey)), stored);
    EXPECT_EQ(StoredLevel(), 7) << "the next start finds the player where they were";
}

TEST_F(RecordStoreDamageTest, ADiskFullAtTheFirstStartSavesOnceThereIsRoom) {
    bool noticeShown = false;
    // DiskFull ends with this lambda, so the save that Start tries afterwards has room.
    Outcome out = Start({}, [&] {
        DiskFull full;
        GameManager::Instance()->LoadPlayerCreated();  // the store and its key cannot be written
        noticeShown = SaveFailedNotice::Current() && SaveFailedNotice::Current()->IsShowing();
    });
    EXPECT_TRUE(noticeShown) << "the player is told";
    EXPECT_EQ(out.startLevel, 1);
    EXPECT_GE(log_.Count(LogLevel::Error, "the protected store could not be opened"), 1u);
    EXPECT_GE(log_.Count(LogLevel::Error, "protected.key"), 1u);
    EXPECT_TRUE(out.nextSaveWorks) << "room again: the store opens, the key is written, the record saved";
    EXPECT_TRUE(fs::exists(dir_ / "protected.key"));
    vel::Engine engine(On(dir_));
    // Start set 41 just before its extra save, so finding it with a new engine proves that the
    // save reached the disk.
    EXPECT_EQ(UtilityGame::LoadDataCreatePlayer().gameCount, 41);
}

// Damages done to the file between two runs.
struct Damage {
    std::string name;
    std::function<void(const fs::path&)> apply;
    std::string errorLine;
    bool keepsACopy;  // false: nothing readable was left to copy
    bool keptAsHex;   // the store could not decipher it: its stored bytes are kept
};

TEST_F(RecordStoreDamageTest, DamagedRecordsAreKeptAsideAndNeverWrittenOver) {
    // Changes one character at index 20, so the key must be longer than that and must not already
    // have an X there.
    const std::string renamed = std::string(UtilityGame::kRecordKey).replace(20, 1, "X");
    std::vector<Damage> damages = {
        {"file cut to 0 bytes", [](const fs::path& dir) { fs::resize_file(StoreFile(dir), 0); },
         "the store's file was damaged and is kept as", false, false},
        {"key name changed",
         [&](const fs::path& dir) {
             EditStore(dir, [&](PrefTable& t) {
                 // Copied before the delete, because Find points into the table.
                 PrefCell cell = *t.Find(UtilityGame::kRecordKey);
                 t.Delete(UtilityGame::kRecordKey);
                 t.Set(renamed, cell);
             });
         },
         "found under the changed name", true, true},
        {"NULL value", [](const fs::path& dir) { EditStore(dir, [](PrefTable& t) { t.Set(UtilityGame::kRecordKey, PrefCell{}); }); },
         "stored as NULL", false, false},
        {"one byte of the value changed",
         [](const fs::path& dir) {
             EditStore(dir, [](PrefTable& t) {
                 PrefBytes bytes = std::get<PrefBytes>(*t.Find(UtilityGame::kRecordKey));
                 // Flips one bit and keeps the length, so the change has to be caught by
                 // authentication and not by a size check.
                 bytes[bytes.size() / 2] ^= 0x20;
                 t.Set(UtilityGame::kRecordKey, bytes);
             });
         },
         "does not authenticate", true, true},
        {"a record nested 100,000 deep",
         [](const fs::path& dir) {
             vel::Engine engine(On(dir));
             // The brackets balance, so the text is valid JSON and is refused for its depth alone.
             // It is stored through ProtectedPrefs, so it deciphers correctly, and the copy kept
             // is plain text.
             std::string deep = R"({"currentLevel": 7, "inventoryNew": )" + std::string(100000, '[') +
                                std::string(100000, ']') + "}";
             ASSERT_TRUE(vel::ProtectedPrefs::SetStringNow(UtilityGame::kRecordKey, deep));
         },
         "nested deeper than", true, false},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Copies from the previous damage would otherwise remain, and begin() below could pick one
        // of them.
        kept_.clear();
        SaveAPlayer(dir_);
        PrefCell before = RawCell(dir_, UtilityGame::kRecordKey);
        d.apply(dir_);
        // Read only where it cannot disturb: opening a damaged file moves it aside.
        PrefCell damaged = d.keptAsHex ? RawCell(dir_, d.name == "key name changed" ? renamed : UtilityGame::kRecordKey) : PrefCell{};
        // The log runs across the whole loop, so the line must appear exactly once more than
        // before.
        std::size_t errorsBefore = log_.Count(LogLevel::Error, d.errorLine);

        Outcome out = Start();
        EXPECT_EQ(out.startLevel, 1) << "nothing readable: a new record";
        EXPECT_EQ(log_.Count(LogLevel::Error, d.errorLine), errorsBefore + 1);
        EXPECT_EQ(out.keptAside.size(), d.keepsACopy ? 1u : 0u);
        // The size check above does not stop the test, so an empty map has to be ruled out before
        // begin() is read.
        if (d.keptAsHex && !kept_.empty()) {
            std::string hex;
            // Two lowercase digits per byte with a leading zero: 0x0a becomes "0a".
            for (std::uint8_t b : std::get<PrefBytes>(damaged)) hex += fmt::format("{:02x}", b);
            EXPECT_EQ(kept_.begin()->second, hex);
        } else if (d.keepsACopy && !kept_.empty()) {
            // The prefix is exactly 20 characters, enough to tell the JSON from hex digits.
            EXPECT_EQ(kept_.begin()->second.substr(0, 20), R"({"currentLevel": 7, )") << "the text itself";
        }
        if (d.name == "key name changed") {
            EXPECT_EQ(RawCell(dir_, renamed), before) << "the renamed row is left alone";
        }
        if (d.name == "file cut to 0 bytes") {
            int copies = 0;
            for (auto& e : fs::directory_iterator(dir_)) copies += e.path().filename().string().find(".damaged-") != std::string::npos;
            EXPECT_EQ(copies, 1) << "the cut file is kept beside the new one";
        }
        // Unlike a locked store, a damaged one takes saves in the same session: whatever could be
        // kept is already aside.
        EXPECT_TRUE(out.nextSaveWorks);
        EXPECT_EQ(StoredLevel(), 1);
    }
}

TEST_F(RecordStoreDamageTest, ASecondDamageKeepsTheFirstCopy) {
    auto flipAByte = [this] {
        EditStore(dir_, [](PrefTable& t) {
            PrefBytes bytes = std::get<PrefBytes>(*t.Find(UtilityGame::kRecordKey));
            bytes[bytes.size() / 2] ^= 0x01;
            t.Set(UtilityGame::kRecordKey, bytes);
        });
    };
    SaveAPlayer(dir_, 7);
    flipAByte();
    Outcome first = Start();
    ASSERT_EQ(first.keptAside.size(), 1u);
    // Held separately, because the second Start fills kept_ again under the same key and would
    // hide an overwritten copy.
    const std::string firstCopy = kept_[first.keptAside[0]];
    // Hits the record the first Start saved, which is at level 1 with gameCount 41, so its copy
    // differs from that of the level 7 player.
    flipAByte();
    Outcome second = Start();
    ASSERT_EQ(second.keptAside.size(), 2u);
    EXPECT_EQ(second.keptAside[0], first.keptAside[0]);
    EXPECT_EQ(kept_[second.keptAside[0]], firstCopy) << "the first copy is never written over";
    EXPECT_NE(kept_[second.keptAside[1]], firstCopy) << "each damage has its own copy";
    EXPECT_TRUE(second.nextSaveWorks);
}

}  // namespace

/*
 * Drives the protected store against real files in temporary folders: a database file of values
 * and a separate key file beside it. Most steps write through one store object, let it go out of
 * scope, then open a second one on the same folder, so what is read back must have come from disk.
 * PrefTable opens the same database underneath the store, which lets the tests take out stored
 * bytes or plant altered ones. The outcomes told apart are a readable value, an absent one, and a
 * damaged one whose stored bytes are still handed back.
 */
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefTable.h"
#include "platform/prefs/ProtectedPrefStore.h"

using namespace vel;
using vel::test::ReadFileBytes;
using vel::test::TempFolder;

namespace {

const std::string kRecord = R"({"currentLevel":7,"inventoryNew":{"resources":[]}})";

// Reads the cell through PrefTable, past the store's own decoding. A missing key and a cell of
// another kind both give an empty result, because get_if yields null for either. The bytes are
// copied out before the local table is destroyed.
PrefBytes StoredBytes(const std::filesystem::path& file, const std::string& key) {
    PrefTable table(file.string());
    auto bytes = std::get_if<PrefBytes>(table.Find(key));
    return bytes ? *bytes : PrefBytes{};
}

void WriteStored(const std::filesystem::path& file, const std::string& key, PrefCell cell) {
    PrefTable table(file.string());
    table.Set(key, std::move(cell));
    // A fatal assertion here leaves only this helper, so the calling test keeps running after a
    // failed save.
    ASSERT_TRUE(table.Save());
}

}  // namespace

TEST(ProtectedPrefStore, ValuesSurviveReopeningAndNeverSitInTheFileInTheClear) {
    TempFolder folder;
    {
        ProtectedPrefStore store(folder.path());
        store.SetString("dataCreatePlayerObscured", kRecord);
        store.SetInt("coins", -42);
        store.SetFloat("ratio", 0.25f);
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
        // Comes after Save, and no other Save follows in this scope, so finding "now" after
        // reopening depends on SetStringNow writing to the file by itself.
        EXPECT_TRUE(store.SetStringNow("now", "flushed"));
    }
    ProtectedPrefStore store(folder.path());
    auto record = store.ReadString("dataCreatePlayerObscured");
    EXPECT_EQ(record.status, ProtectedStatus::Value);
    EXPECT_EQ(record.value, kRecord);
    EXPECT_EQ(store.GetInt("coins"), -42);
    EXPECT_EQ(store.GetFloat("ratio"), 0.25f);
    // An empty string that was stored must stay distinct from a key that was never set: the first
    // has status Value, the second Absent.
    EXPECT_EQ(store.ReadString("empty").status, ProtectedStatus::Value);
    EXPECT_EQ(store.GetString("now"), "flushed");
    EXPECT_EQ(store.ReadString("missing").status, ProtectedStatus::Absent);
    EXPECT_EQ(store.GetString("missing", "default"), "default");
    // Another kind than stored reads as absent, as in the plain store.
    EXPECT_EQ(store.ReadInt("dataCreatePlayerObscured").status, ProtectedStatus::Absent);
    EXPECT_EQ(store.GetFloat("coins", 9.0f), 9.0f);

    EXPECT_EQ(ReadFileBytes(store.Path()).find("currentLevel"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((folder / "protected.key").c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST(ProtectedPrefStore, DamagedValuesAreReportedAsDamagedWithTheirStoredBytes) {
    TempFolder folder, otherInstall;
    const auto file = folder / "protected.sqlite";
    {
        ProtectedPrefStore store(folder.path());
        store.SetString("dataCreatePlayerObscured", kRecord);
        store.SetInt("coins", 100);
        ASSERT_TRUE(store.Save());
        // A second folder gets its own key file, so the same record stored under the same name
        // there serves as a value made with a foreign key.
        ProtectedPrefStore other(otherInstall.path());
        other.SetString("dataCreatePlayerObscured", kRecord);
        ASSERT_TRUE(other.Save());
    }
    const PrefBytes good = StoredBytes(file, "dataCreatePlayerObscured");
    // Guards the edits below: they index up to byte 30 and cut to ten bytes, which needs a stored
    // value longer than that.
    ASSERT_GT(good.size(), 41u);
    // Each change works on a new copy of the good bytes, so every case carries exactly one kind of
    // damage.
    auto changed = [&](std::function<void(PrefBytes&)> change) {
        PrefBytes bytes = good;
        change(bytes);
        return PrefCell{bytes};
    };
    // The table is filled before the loop starts overwriting the record, so the bytes taken from
    // "coins" and from the other folder are still as the stores wrote them.
    const struct {
        const char* name;
        PrefCell stored;
    } cases[] = {
        {"bit flipped in the text", changed([](PrefBytes& b) { b[30] ^= 0x01; })},
        {"bit flipped in the nonce", changed([](PrefBytes& b) { b[5] ^= 0x80; })},
        {"bit flipped in the tag", changed([](PrefBytes& b) { b.back() ^= 0x10; })},
        {"unknown format byte", changed([](PrefBytes& b) { b[0] = 9; })},
        {"last byte cut", changed([](PrefBytes& b) { b.pop_back(); })},
        {"cut to ten bytes", changed([](PrefBytes& b) { b.resize(10); })},
        {"empty", PrefCell{PrefBytes{}}},
        {"moved from another key", PrefCell{StoredBytes(file, "coins")}},
        {"another install's key", PrefCell{StoredBytes(otherInstall / "protected.sqlite", "dataCreatePlayerObscured")}},
        {"plain text", PrefCell{kRecord}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStored(file, "dataCreatePlayerObscured", c.stored);
        ProtectedPrefStore store(folder.path());
        // Capture starts once the store is open, so the count below covers only what reading the
        // value logs.
        ScopedLogCapture log;
        auto read = store.ReadString("dataCreatePlayerObscured");
        EXPECT_EQ(read.status, ProtectedStatus::Damaged);
        EXPECT_EQ(read.value, "");
        const auto* bytes = std::get_if<PrefBytes>(&c.stored);
        // The plain text case is stored as a string cell, not as bytes, so its expected bytes are
        // built from the characters of the record.
        EXPECT_EQ(read.storedBytes, bytes ? *bytes : PrefBytes(kRecord.begin(), kRecord.end()));
        // Checked before HasKey and GetString run, so exactly one error must come from the single
        // ReadString.
        EXPECT_EQ(log.Count(LogLevel::Error, "\"dataCreatePlayerObscured\""), 1u);
        EXPECT_TRUE(store.HasKey("dataCreatePlayerObscured"));
        // The plain getter gives its default for a damaged value just as for an absent one; only
        // the status from ReadString separates them.
        EXPECT_EQ(store.GetString("dataCreatePlayerObscured", "fallback"), "fallback");
        EXPECT_EQ(store.GetInt("coins"), 100) << "other values still read";
    }
}

TEST(ProtectedPrefStore, AMissingKeyFileIsAnErrorAndOldValuesStayAsDamaged) {
    TempFolder folder;
    {
        ProtectedPrefStore store(folder.path());
        store.SetString("dataCreatePlayerObscured", kRecord);
        ASSERT_TRUE(store.Save());
    }
    const PrefBytes old = StoredBytes(folder / "protected.sqlite", "dataCreatePlayerObscured");
    // Only the key goes; the database with the old record stays, and that is what makes the next
    // opening an error.
    std::filesystem::remove(folder / "protected.key");
    {
        ScopedLogCapture log;
        ProtectedPrefStore store(folder.path());
        EXPECT_EQ(log.Count(LogLevel::Error, (folder / "protected.key").string()), 1u);
        auto read = store.ReadString("dataCreatePlayerObscured");
        EXPECT_EQ(read.status, ProtectedStatus::Damaged);
        EXPECT_EQ(read.storedBytes, old);
        store.SetInt("coins", 5);
        // This save happens while the old record cannot be read. The checks after the next opening
        // show that it left those bytes as they were.
        ASSERT_TRUE(store.Save());
    }
    ScopedLogCapture log;
    ProtectedPrefStore store(folder.path());
    // Has to precede the read of the old record, since reading a damaged value logs an error of
    // its own.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the new key file is found";
    EXPECT_EQ(store.GetInt("coins"), 5);
    auto read = store.ReadString("dataCreatePlayerObscured");
    EXPECT_EQ(read.status, ProtectedStatus::Damaged);
    EXPECT_EQ(read.storedBytes, old);
}

TEST(ProtectedPrefStore, AFirstStartMakesAKeySilentlyAndADamagedKeyFileIsMovedAside) {
    TempFolder folder;
    {
        ScopedLogCapture log;
        ProtectedPrefStore store(folder.path());
        // The key file is missing here too, but there are no stored values yet, so nothing is
        // logged.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        store.SetString("dataCreatePlayerObscured", kRecord);
        ASSERT_TRUE(store.Save());
    }
    // Shortens the 32-byte key file to 7 bytes: it exists but has the wrong length.
    std::filesystem::resize_file(folder / "protected.key", 7);
    ScopedLogCapture log;
    ProtectedPrefStore store(folder.path());
    EXPECT_GE(log.Count(LogLevel::Error, "protected.key"), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "protected.key.damaged"));
    EXPECT_EQ(std::filesystem::file_size(folder / "protected.key"), 32u);
    EXPECT_EQ(store.ReadString("dataCreatePlayerObscured").status, ProtectedStatus::Damaged);
    // Writing over a damaged value makes the key usable again, now under the replacement key.
    store.SetString("dataCreatePlayerObscured", "{}");
    ASSERT_TRUE(store.Save());
    // A second store opened while the first is still alive sees only what is on disk, so both the
    // new value and the new key must have been written.
    EXPECT_EQ(ProtectedPrefStore(folder.path()).GetString("dataCreatePlayerObscured"), "{}");
}

TEST(ProtectedPrefStore, ASaveIntoAFullStoreFailsAndKeepsThePreviousValue) {
    TempFolder folder;
    ProtectedPrefStore store(folder.path(), {.maxPages = 12});
    store.SetString("dataCreatePlayerObscured", kRecord);
    ASSERT_TRUE(store.Save());
    ScopedLogCapture log;
    // Setting the value is not where it fails; the page limit shows only when Save tries to write
    // it.
    store.SetString("dataCreatePlayerObscured", std::string(100000, 'x'));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error, store.Path()), 1u);
    // Read through a fresh store, because the first one still has the oversized value pending.
    EXPECT_EQ(ProtectedPrefStore(folder.path()).GetString("dataCreatePlayerObscured"), kRecord);
    // Replacing the oversized value is enough for the same store to save again, without reopening
    // it.
    store.SetString("dataCreatePlayerObscured", "{}");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ProtectedPrefStore(folder.path()).GetString("dataCreatePlayerObscured"), "{}");
}

/*
 * Exercises the preferences store that OpenPrefsFile returns when its SQLite file is damaged,
 * foreign, locked, unreachable or cut off in the middle of writing. A test first brings the path
 * into some state, then opens the store under a log capture and compares the values read, the
 * lines logged and what is left on disk. Setting up and inspecting go through Sql, which uses its
 * own connection, so the store's own reading is not the sole witness. Scopes and temporaries
 * matter here: a store has to be closed before its path is reused or its values are read back from
 * disk.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/base/Log.h"
#include "engine/base/SqlitePrefs.h"
#include "support/Child.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Runs SQL on the file through a connection of its own, as another program would.
std::string Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* o, int n, char** values, char**) {
            // Columns and rows run together without a separator, so a row of coins, many and
            // someone comes back as coinsmanysomeone. A NULL arrives as a null pointer and adds
            // nothing.
            for (int i = 0; i < n; ++i) *static_cast<std::string*>(o) += values[i] ? values[i] : "";
            return 0;
        },
        &out, &error);
    // An error replaces the rows gathered so far, so a failed statement cannot pass for a short
    // result. The text is copied before SQLite's buffer is freed.
    if (error) out = std::string{"error: "} + error;
    sqlite3_free(error);
    sqlite3_close(db);
    return out;
}

// One way for the preferences path to hold something other than a usable store. The test calls
// make with the path before the store is opened, and kept with the path it was moved to after the
// store is closed.
struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    // Checks that what was at the file is intact where it was moved.
    std::function<void(const fs::path& aside)> kept;
};

const BrokenCase kBroken[] = {
    {"GarbageBytes",
     [](const fs::path& f) {
         // A SQLite file starts with a fixed header text, which this run of equal bytes lacks, so
         // it cannot be read as a database.
         std::ofstream{f, std::ios::binary} << std::string(5000, '\x7f');
     },
     [](const fs::path& a) { EXPECT_EQ(TempDir::Read(a), std::string(5000, '\x7f')); }},
    // Another program's table may well be called prefs too.
    {"ForeignSchema",
     [](const fs::path& f) {
         // This one is a valid database, so opening it raises no error by itself; the third column
         // is what sets its table apart.
         Sql(f,
             "CREATE TABLE prefs (key TEXT, value TEXT, owner TEXT);"
             "INSERT INTO prefs VALUES ('coins', 'many', 'someone')");
     },
     [](const fs::path& a) {
         EXPECT_EQ(Sql(a, "SELECT * FROM prefs"), "coinsmanysomeone");
         // WAL mode is recorded in the database file itself, so switching the journal before
         // looking at the schema would show up here as wal.
         EXPECT_EQ(Sql(a, "PRAGMA journal_mode"), "delete");  // not even its journal touched
     }},
    {"DirectoryInTheWay",
     [](const fs::path& f) {
         // The directory is not empty, so the check can tell a real move from a directory removed
         // and made again.
         fs::create_directory(f);
         std::ofstream{f / "inside.txt"} << "x";
     },
     [](const fs::path& a) { EXPECT_EQ(TempDir::Read(a / "inside.txt"), "x"); }},
};

class BrokenPrefsFile : public testing::TestWithParam<BrokenCase> {};

// Opens the path twice: first over the broken content, which must cost one log line and give an
// empty working store, then over the store that replaced it, which must open silently with its
// value kept.
TEST_P(BrokenPrefsFile, IsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    const fs::path aside = dir / "prefs.db.broken-1";
    GetParam().make(file);

    {
        // This scope closes the store before kept looks at the moved file and before the path is
        // opened again, so the later ReadInt has to get its 5 from disk.
        engine::Log::Capture log;
        auto prefs = engine::OpenPrefsFile(file);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("error: preferences file " + file.string()));
        EXPECT_TRUE(log.Contains(aside.string()));
        // The foreign table holds a row with the key coins, so this also shows that nothing was
        // taken over from it.
        EXPECT_FALSE(prefs->Has("coins"));
        prefs->WriteInt("coins", 5);
        EXPECT_EQ(prefs->ReadInt("coins"), 5);
    }
    GetParam().kept(aside);

    engine::Log::Capture log;
    auto reopened = engine::OpenPrefsFile(file);
    EXPECT_EQ(reopened->ReadInt("coins"), 5);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(SqlitePrefs, BrokenPrefsFile, testing::ValuesIn(kBroken),
                         [](const auto& tc) { return std::string{tc.param.name}; });

TEST(SqlitePrefs, ABrokenFileNeverReplacesOneMovedAsideBefore) {
    TempDir dir;
    const fs::path file = dir.Write("prefs.db", "first garbage");
    engine::Log::Capture log;
    // The returned store is a temporary that is destroyed at the end of the statement, so the path
    // is free to be overwritten with garbage again. The second open then finds broken-1 taken and
    // has to count on to broken-2.
    engine::OpenPrefsFile(file);
    dir.Write("prefs.db", "second garbage");
    engine::OpenPrefsFile(file);

    EXPECT_EQ(TempDir::Read(dir / "prefs.db.broken-1"), "first garbage");
    EXPECT_EQ(TempDir::Read(dir / "prefs.db.broken-2"), "second garbage");
    EXPECT_TRUE(log.Contains((dir / "prefs.db.broken-2").string()));
}

TEST(SqlitePrefs, KeepsPreferencesInMemoryWhenNoFileCanBeMade) {
    TempDir dir;
    // The parent of this path is a regular file, so nothing can be created below it, and moving
    // something aside would not help.
    const fs::path file = dir.Write("not-a-folder", "x") / "prefs.db";
    engine::Log::Capture log;
    auto prefs = engine::OpenPrefsFile(file);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("in memory"));
    prefs->WriteString("name", "Ana");
    EXPECT_EQ(prefs->ReadString("name"), "Ana");
    EXPECT_EQ(TempDir::Read(dir / "not-a-folder"), "x");
}

TEST(SqlitePrefs, AWriteTheFileRefusesIsLoggedAndStillReadBack) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto prefs = engine::OpenPrefsFile(file);

    // Another run of the game holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store's next
    // write meets a lock that stays until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::Log::Capture log;
        prefs->WriteInt("coins", 9);
        EXPECT_EQ(log.Count("error: preferences: could not save coins in"), 1u);
        // The store answers with the new value although the file did not take it.
        EXPECT_EQ(prefs->ReadInt("coins"), 9);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    engine::Log::Capture log;
    // A refused write must not put the store out of use: once the lock is gone, the next one goes
    // through without a log line.
    prefs->WriteInt("gems", 2);
    EXPECT_TRUE(log.Lines().empty());
    // Closes the store first, so that the 2 read next comes from the file and not from this
    // object's memory.
    prefs.reset();
    EXPECT_EQ(engine::OpenPrefsFile(file)->ReadInt("gems"), 2);
}

TEST(SqlitePrefs, AKilledWriterLeavesAFileWithEveryFinishedWrite) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // The writer stores counter, then text, and acknowledges a round after both calls have
    // returned. The checks below rest on that order.
    testing_support::KilledWriter writer{[&file](const std::function<void(int)>& acknowledge) {
        auto prefs = engine::OpenPrefsFile(file);
        for (int i = 1;; ++i) {
            prefs->WriteInt("counter", i);
            prefs->WriteString("text", std::to_string(i));
            acknowledge(i);
        }
    }};
    ASSERT_TRUE(writer.Started());
    ASSERT_TRUE(writer.WaitFor(50));
    ASSERT_TRUE(writer.Kill());
    const int last = writer.Last();
    ASSERT_GE(last, 50);

    engine::Log::Capture log;
    auto prefs = engine::OpenPrefsFile(file);
    EXPECT_TRUE(log.Lines().empty());
    const int counter = prefs->ReadInt("counter").value_or(0);
    // The kill may fall after a write but before its acknowledgement. With 50 as the last
    // acknowledged round, counter is 50, or 51 if round 51 had begun.
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);
    const int text = std::stoi(prefs->ReadString("text").value_or("0"));
    // Text is written second, so it may lag one behind but never lead: a kill between the two
    // writes of round 51 leaves counter 51 and text 50.
    EXPECT_TRUE(text == counter || text == counter - 1) << text << " with counter " << counter;
    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
}

}  // namespace

namespace {

TEST(SqlitePrefs, AGoodStoreWhoseJournalCannotBeOpenedIsLeftWhereItIs) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // The temporary store closes at the end of this statement. SQLite removes the -wal file when
    // the last connection closes, which leaves that name free for the directory made next.
    engine::OpenPrefsFile(file)->WriteInt("coins", 7);
    // Something the journal cannot be made as: the store itself is fine.
    fs::create_directory(dir / "prefs.db-wal");
    {
        engine::Log::Capture log;
        auto prefs = engine::OpenPrefsFile(file);
        EXPECT_TRUE(log.Contains("could not be opened")) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains("in memory"));
        // This 8 goes to the store in memory; the 7 read at the end shows that it never reached
        // the file.
        prefs->WriteInt("coins", 8);
    }
    EXPECT_FALSE(fs::exists(dir / "prefs.db.broken-1"));
    fs::remove(dir / "prefs.db-wal");
    EXPECT_EQ(engine::OpenPrefsFile(file)->ReadInt("coins"), 7);
}

// What another program may have stored: read clamped to what the game can use, kept in the
// file until the game stores a different value.
struct ForeignValue {
    const char* name;
    const char* sql;  // the stored value
    // What ReadInt must return for the stored value.
    int read;
};

class ForeignPrefsValue : public testing::TestWithParam<ForeignValue> {};

TEST_P(ForeignPrefsValue, IsReadClampedAndKeptUntilChanged) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // Creates the row that the UPDATE below changes; without it the UPDATE would match nothing.
    engine::OpenPrefsFile(file)->WriteInt("Money", 1);
    // SQLite's quote() writes a value as an SQL literal, so the later comparison covers its type
    // as well as its digits: a number and a text that look alike come out differently.
    const std::string stored = Sql(file, std::string{"SELECT quote("} + GetParam().sql + ")");
    Sql(file, std::string{"UPDATE prefs SET value = "} + GetParam().sql + " WHERE key = 'Money'");
    {
        engine::Log::Capture log;
        auto prefs = engine::OpenPrefsFile(file);
        EXPECT_TRUE(prefs->Has("Money"));
        EXPECT_EQ(prefs->ReadInt("Money"), GetParam().read);
        EXPECT_EQ(log.Count("preferences: Money in"), 1u);
        // The level's end adds 0 extra money to it: nothing changes.
        prefs->WriteInt("Money", GetParam().read);
        EXPECT_EQ(prefs->ReadInt("Money"), GetParam().read);
    }
    // The clamped number was written back, yet the file must still hold the original:
    // 1099511627776 reads as 2147483647, and storing 2147483647 again leaves 1099511627776 in
    // place.
    EXPECT_EQ(Sql(file, "SELECT quote(value) FROM prefs WHERE key = 'Money'"), stored);

    engine::OpenPrefsFile(file)->WriteInt("Money", 5);  // a purchase
    EXPECT_EQ(Sql(file, "SELECT value FROM prefs WHERE key = 'Money'"), "5");
}

// Numbers beyond int go to the nearer limit, 3.75 loses its fraction and a blob reads as 0. The
// lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int before the minus is
// applied.
const ForeignValue kForeign[] = {
    {"TwoToTheFortieth", "1099511627776", 2147483647},
    {"FarBelowZero", "-1099511627776", -2147483647 - 1},
    {"RealNumber", "3.75", 3},
    {"HugeReal", "1e300", 2147483647},
    {"Blob", "x'00ff'", 0},
};

INSTANTIATE_TEST_SUITE_P(SqlitePrefs, ForeignPrefsValue, testing::ValuesIn(kForeign),
                         [](const auto& p) { return std::string{p.param.name}; });

}  // namespace

namespace {

TEST(SqlitePrefs, AFileThatCannotBeMovedAsideIsSaidSoAndLeftAsItIs) {
    TempDir dir;
    const fs::path file = dir.Write("prefs.db", "garbage");
    // A folder of 0555; root, whom permissions do not stop, drops the capabilities that let it
    // pass them.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // Dropped capabilities do not come back, so this runs in a child and the test process keeps
    // its own. The outcome travels as an exit code: 0 for success, 1 for a wrong result, 9 if the
    // capabilities could not be dropped.
    const int code = testing_support::InChild([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 of the capability interface splits its 64-bit sets over two structures, so
        // both are passed, zeroed, to clear them all.
        __user_cap_data_struct none[2] = {};
        if (geteuid() == 0 && syscall(SYS_capset, &header, none) != 0) return 9;
        engine::Log::Capture log;
        auto prefs = engine::OpenPrefsFile(file);
        prefs->WriteInt("coins", 1);
        const bool said = log.Lines().size() == 1 && log.Contains("nor moved aside") &&
                          log.Contains("in memory") && !log.Contains("moved it to");
        return said && prefs->ReadInt("coins") == 1 ? 0 : 1;
    });
    // Entries of a folder can be removed only with write permission on it, so this is given back
    // before the temporary folder is cleaned up.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(TempDir::Read(file), "garbage");
    EXPECT_FALSE(fs::exists(dir / "prefs.db.broken-1"));
}

}  // namespace

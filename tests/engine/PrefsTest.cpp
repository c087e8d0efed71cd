/*
 * Runs one table of preference writes against three stores and expects the same reads from each. A
 * case writes through the static Prefs calls, which reach the store held by the live TestWorld, so
 * the world and its store must be set up before the writes run. The reopened variant swaps the
 * file out and in again between writing and reading, so its reads can only come from what was
 * saved.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/base/SqlitePrefs.h"
#include "engine/world/Prefs.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using engine::Prefs;

// Every backend must read the same through engine::Prefs; the file is also read again after
// closing it, which is what the next start of the game sees.
enum class Backend { Memory, SqliteFile, SqliteFileReopened };

// One row: the writes to make, then what all three reads of a single key must give. Reading as the
// wrong type gives that type's default, so the text "42" reads as 0 through GetInt, and the number
// 42 reads as "" through GetString.
struct PrefsCase {
    const char* name;
    std::function<void()> writes;
    std::string key;
    int expectedInt;
    std::string expectedString;
    bool expectedHas;
};

const PrefsCase kCases[] = {
    {"AbsentKey", [] {}, "coins", 0, "", false},
    {"Int", [] { Prefs::SetInt("coins", 42); }, "coins", 42, "", true},
    {"String", [] { Prefs::SetString("name", "Ana"); }, "name", 0, "Ana", true},
    {"DigitsStayText", [] { Prefs::SetString("code", "42"); }, "code", 0, "42", true},
    {"UnicodeText", [] { Prefs::SetString("name", "Zoë 🌊 島"); }, "name", 0, "Zoë 🌊 島", true},
    {"SmallestInt", [] { Prefs::SetInt("low", INT_MIN); }, "low", INT_MIN, "", true},
    {"EmptyKeyAndText", [] { Prefs::SetString("", ""); }, "", 0, "", true},
    {"Overwrite",
     [] {
         Prefs::SetInt("coins", 1);
         Prefs::SetInt("coins", 7);
     },
     "coins", 7, "", true},
    {"OverwriteChangesType",
     [] {
         // A key holds one value whatever its type: once the text is written, GetInt must give 0,
         // not the earlier 5.
         Prefs::SetInt("level", 5);
         Prefs::SetString("level", "five");
     },
     "level", 0, "five", true},
    {"DeletedKey",
     [] {
         Prefs::SetInt("coins", 3);
         Prefs::DeleteKey("coins");
     },
     "coins", 0, "", false},
    {"OtherKeyKeptOnDelete",
     [] {
         Prefs::SetInt("coins", 3);
         Prefs::SetInt("gems", 4);
         Prefs::DeleteKey("gems");
     },
     "coins", 3, "", true},
    {"DeleteAllEmpties",
     [] {
         Prefs::SetInt("coins", 3);
         Prefs::SetString("name", "Ana");
         Prefs::DeleteAll();
     },
     "name", 0, "", false},
    {"WritesAfterDeleteAll",
     [] {
         Prefs::SetInt("coins", 3);
         Prefs::DeleteAll();
         Prefs::SetInt("gems", 2);
     },
     "gems", 2, "", true},
    {"KeyThatLooksLikeSql", [] { Prefs::SetString("x'); DROP TABLE prefs; --", "v"); },
     "x'); DROP TABLE prefs; --", 0, "v", true},
};

class PrefsBackends : public testing::TestWithParam<std::tuple<Backend, PrefsCase>> {};

TEST_P(PrefsBackends, ReadWhatWasWritten) {
    const auto& [backend, c] = GetParam();
    // Declared before the world so that it is destroyed after it: the store is released while its
    // directory still exists.
    testing_support::TempDir dir;
    const auto file = dir / "prefs.db";
    testing_support::TestWorld t;
    if (backend != Backend::Memory) t.world.SetPrefs(engine::OpenPrefsFile(file));

    c.writes();
    if (backend == Backend::SqliteFileReopened) {
        // A separate step, because the argument of SetPrefs is evaluated first: opening the file
        // directly in one call would open it a second time while the old store still held it.
        t.world.SetPrefs(std::make_unique<engine::MemoryPrefs>());  // closes the file
        t.world.SetPrefs(engine::OpenPrefsFile(file));
    }

    EXPECT_EQ(Prefs::GetInt(c.key), c.expectedInt);
    EXPECT_EQ(Prefs::GetString(c.key), c.expectedString);
    EXPECT_EQ(Prefs::HasKey(c.key), c.expectedHas);
    EXPECT_EQ(Prefs::HasKey("never-written"), false);
    // The streamed front() is evaluated only when the check fails, and then there is at least one
    // line to show.
    EXPECT_TRUE(t.log.Lines().empty()) << t.log.Lines().front();
}

// Builds names such as "SqliteFile_Overwrite". The array is indexed by the enum's value, so it
// must keep the order of Backend.
std::string CaseName(const testing::TestParamInfo<PrefsBackends::ParamType>& info) {
    static const char* const kBackends[] = {"Memory", "SqliteFile", "SqliteFileReopened"};
    return std::string{kBackends[static_cast<int>(std::get<0>(info.param))]} + "_" +
           std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsBackends,
                         testing::Combine(testing::Values(Backend::Memory, Backend::SqliteFile,
                                                          Backend::SqliteFileReopened),
                                          testing::ValuesIn(kCases)),
                         CaseName);

}  // namespace

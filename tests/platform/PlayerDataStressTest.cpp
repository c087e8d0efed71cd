#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "engine/base/AppendFile.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/SqlitePrefs.h"
#include "platform/Analytics.h"
#include "platform/DataFolder.h"
#include "platform/EventParams.h"
#include "platform/LocalCustomEvents.h"
#include "support/Child.h"
#include "support/TempDir.h"

// The player's data under the worst a machine does to a game: killed at any moment, out of
// disk. ISLANDS_KILL_RUNS sets the number of kills (a few dozen by default).

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* o, int, char** values, char**) {
                *static_cast<std::string*>(o) += values[0] ? values[0] : "";
                return 0;
            },
            &out, nullptr);
    } else {
        out = std::string{"cannot open: "} + sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return out;
}

// Every line of the file whole; the numbers `n` of its events.
std::set<int> EventNumbers(const fs::path& file, std::string& torn) {
    std::set<int> numbers;
    const std::string text = TempDir::Read(file);
    if (!text.empty() && text.back() != '\n') torn = text.substr(text.rfind('\n') + 1);
    for (const std::string& line : engine::ReadWholeLines(file)) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j["params"]["n"].is_number_integer()) {
            torn = line;
            continue;
        }
        numbers.insert(j["params"]["n"].get<int>());
    }
    return numbers;
}

// A game's writes in a loop: a counter and a text in the preferences, a custom event, then the
// number acknowledged once all three are stored.
void Writer(const fs::path& dir, const std::function<void(int)>& acknowledge) {
    auto prefs = engine::OpenPrefsFile(dir / "prefs.db");
    platform::LocalCustomEvents custom{dir};
    for (int i = prefs->ReadInt("counter").value_or(0) + 1;; ++i) {
        prefs->WriteInt("counter", i);
        prefs->WriteString("text", std::to_string(i));
        custom.CustomEvent("tick", platform::EventParams{}.Add("n", i));
        acknowledge(i);
    }
}

TEST(PlayerData, EveryAcknowledgedWriteOutlivesARandomKill) {
    const char* runsText = std::getenv("ISLANDS_KILL_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 40;
    std::mt19937 random{std::random_device{}()};
    std::unique_ptr<TempDir> dir;
    int acknowledged = 0, kills = 0, beforeFirstWrite = 0;
    std::set<int> expected;
    for (int run = 0; run < runs; ++run) {
        // Every eighth run starts on an empty folder, so that some kills land while the store
        // is being made.
        if (run % 8 == 0) {
            dir = std::make_unique<TempDir>();
            acknowledged = 0;
            expected.clear();
        }
        const fs::path folder = dir->Path();
        testing_support::KilledWriter writer{
            [&folder](const std::function<void(int)>& acknowledge) {
                Writer(folder, acknowledge);
            }};
        ASSERT_TRUE(writer.Started());
        const int waitMicros = run % 8 == 0 ? std::uniform_int_distribution{0, 3000}(random)
                                            : std::uniform_int_distribution{0, 40000}(random);
        std::this_thread::sleep_for(std::chrono::microseconds{waitMicros});
        ASSERT_TRUE(writer.Kill()) << "the writer stopped by itself in run " << run;
        ++kills;
        for (int n : writer.Acknowledged()) {
            expected.insert(n);
            acknowledged = n;
        }

        const fs::path file = dir->Path() / "prefs.db";
        if (acknowledged == 0) ++beforeFirstWrite;  // while the store was being made, or before
        if (!fs::exists(file)) {
            ASSERT_EQ(acknowledged, 0) << "run " << run;
            continue;
        }
        ASSERT_EQ(IntegrityCheck(file), "ok") << "run " << run;
        engine::Log::Capture log;
        auto prefs = engine::OpenPrefsFile(file);
        ASSERT_TRUE(log.Lines().empty()) << "run " << run << ": " << log.Lines().front();
        // A write done but not yet acknowledged may be there too.
        const int counter = prefs->ReadInt("counter").value_or(0);
        ASSERT_GE(counter, acknowledged) << "run " << run;
        const int text = std::stoi(prefs->ReadString("text").value_or("0"));
        ASSERT_GE(text, acknowledged) << "run " << run;
        prefs.reset();

        std::string torn;
        const std::set<int> stored = EventNumbers(dir->Path() / "custom_events.jsonl", torn);
        ASSERT_TRUE(torn.empty()) << "run " << run << ": a torn line: " << torn;
        for (int n : expected) ASSERT_TRUE(stored.count(n)) << "run " << run << ": event " << n;
    }
    EXPECT_EQ(kills, runs);
    std::printf("%d kills, %d of them before the first write was acknowledged\n", kills,
                beforeFirstWrite);
}

// A small file-size limit stands in for a full disk: the store, the log and the analytics
// files each run into it while the game goes on.
TEST(PlayerData, AFullDiskLosesNothingAlreadyWrittenAndTheGameGoesOn) {
    TempDir dir;
    const fs::path data = dir / "data";
    const int code = testing_support::InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{48 * 1024, 48 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        platform::DataFolder folder = platform::DataFolder::Open(data);
        if (!folder.Writable()) return 10;
        auto prefs = folder.Use();
        prefs->WriteInt("Money", 123);
        prefs->WriteString("Name", "Ana");
        platform::Analytics::Custom().CustomEvent("first", platform::EventParams{}.Add("n", 0));
        const std::string pad(300, 'x');
        for (int i = 1; i <= 400; ++i) {
            prefs->WriteString("key" + std::to_string(i % 20), pad + std::to_string(i));
            platform::Analytics::Custom().CustomEvent(
                "tick", platform::EventParams{}.Add("n", i).Add("pad", pad));
            platform::Analytics::Events().ReportEvent(
                "tick", platform::EventParams{}.Add("n", i).Add("pad", pad));
            if (i % 10 == 0) platform::Analytics::Events().SendBuffer();
            engine::Log::Write("frame " + std::to_string(i) + " " + pad);
        }
        // Still playing: what the game reads is what it last wrote.
        if (prefs->ReadString("key0") != pad + "400") return 11;
        folder.Close();
        engine::Log::CloseFiles();
        return 0;
    });
    ASSERT_EQ(code, 0);

    for (const char* name : {"islands.log", "events.jsonl", "custom_events.jsonl"}) {
        const fs::path file = data / name;
        ASSERT_TRUE(fs::exists(file)) << name;
        EXPECT_GE(fs::file_size(file), 40u * 1024) << name << " ran into the limit";
        const std::string text = TempDir::Read(file);
        EXPECT_EQ(text.back(), '\n') << name;
    }
    for (const char* name : {"events.jsonl", "custom_events.jsonl"})
        for (const std::string& line : engine::ReadWholeLines(data / name))
            EXPECT_TRUE(nlohmann::json::accept(line)) << name << ": " << line;
    EXPECT_NE(TempDir::Read(data / "custom_events.jsonl").find("\"first\""), std::string::npos);

    EXPECT_EQ(IntegrityCheck(data / "prefs.db"), "ok");
    engine::Log::Capture log;
    auto prefs = engine::OpenPrefsFile(data / "prefs.db");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(prefs->ReadInt("Money"), 123);
    EXPECT_EQ(prefs->ReadString("Name"), "Ana");
}

}  // namespace

#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/base/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Preferences in a SQLite file: one table of key -> int or text. Every write is its own
// transaction in a WAL journal with full sync, so a crash or kill loses at most the write under
// way and never corrupts the file. Reads come from a copy loaded on open, updated with every
// write; the file is what the next open sees. Write errors are logged, never thrown.
class SqlitePrefs final : public PrefsBackend {
  public:
    enum class OpenStatus {
        Opened,
        NotPreferences,  // the file itself is at fault: garbage, another schema, a directory...
        Unavailable,     // something else failed (locked, disk, permissions): leave the file be
    };
    struct Opening {
        std::unique_ptr<SqlitePrefs> prefs;  // set only when Opened
        OpenStatus status = OpenStatus::Unavailable;
        std::string error;
    };
    // Opens the file, creating it when it is absent or empty. Never touches a file that
    // turns out not to be ours.
    static Opening Open(const std::filesystem::path& file);

    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<int> ReadInt(const std::string& key) const override {
        return cache_.ReadInt(key);
    }
    std::optional<std::string> ReadString(const std::string& key) const override {
        return cache_.ReadString(key);
    }
    void WriteInt(const std::string& key, int value) override;
    void WriteString(const std::string& key, const std::string& value) override;
    bool Has(const std::string& key) const override { return cache_.Has(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    Values Snapshot() const override { return cache_.Snapshot(); }

  private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    SqlitePrefs() = default;
    int Prepare();
    int LoadAll();
    // Runs a statement whose binding gave `bound`, then resets it; logs what was not saved.
    void Run(sqlite3_stmt* statement, int bound, const std::string& what);

    std::unique_ptr<sqlite3, CloseDb> db_;  // declared first so that it closes last
    Statement upsert_, deleteKey_, deleteAll_;
    MemoryPrefs cache_;
    // Keys whose stored value is no int or text of the game's (too large, a real, a blob):
    // read as the nearest int, kept in the file until a write changes what is read.
    std::set<std::string> keptAsStored_;
    std::string file_;
};

// The game's preferences file. One that cannot be read as preferences is renamed to
// `<name>.broken-<n>` (with its journal files) and a fresh one started; when no file can be
// used, preferences are kept in memory for this run. Each case logs one error line.
std::unique_ptr<PrefsBackend> OpenPrefsFile(const std::filesystem::path& file);

}  // namespace engine

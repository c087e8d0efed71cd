#include "engine/base/SqlitePrefs.h"

#include <spdlog/fmt/fmt.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Result.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// In the file header: tells our preferences from any other SQLite file ("ISLD").
constexpr int kApplicationId = 0x49534c44;
constexpr int kBusyTimeoutMs = 200;

// The value column has no declared type on purpose: SQLite then stores ints and text as given,
// where a declared type could turn the text "42" into a number.
const std::string kCreateSchema = fmt::format(
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID;"
    "PRAGMA application_id = {};"
    "COMMIT;",
    kApplicationId);

// Errors that say the file is not a usable preferences database, as against a passing
// condition (locked by another run, disk full, out of memory, a journal file that cannot be
// opened beside it) that is no fault of the file.
bool FileAtFault(int code) {
    switch (code & 0xff) {
        case SQLITE_ERROR:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string{text, static_cast<size_t>(size)} : std::string{};
}

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Runs fixed SQL text, handing each row to `row`. Returns SQLITE_OK or the error.
int Query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// Renames the file, and the journal files SQLite keeps beside it, to the first free
// `<name>.broken-<n>`, so that the old file can still be opened there.
Result<fs::path> MoveAside(const fs::path& file) {
    static const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
    for (int n = 1; n < 10000; ++n) {
        const fs::path aside = WithSuffix(file, ".broken-" + std::to_string(n));
        bool taken = Exists(aside);
        for (const char* c : kCompanions) taken = taken || Exists(WithSuffix(aside, c));
        if (taken) continue;

        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) return Result<fs::path>::Failure(ec.message());
        for (const char* c : kCompanions) {
            const fs::path from = WithSuffix(file, c);
            if (!Exists(from)) continue;
            fs::rename(from, WithSuffix(aside, c), ec);
            if (ec) {
                return Result<fs::path>::Failure(
                    fmt::format("moved to {} but not its {}: {}", aside.string(), c, ec.message()));
            }
        }
        return Result<fs::path>::Success(aside);
    }
    return Result<fs::path>::Failure("no free name to move it to");
}

}  // namespace

void SqlitePrefs::CloseDb::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqlitePrefs::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePrefs::~SqlitePrefs() = default;

SqlitePrefs::Opening SqlitePrefs::Open(const fs::path& file) {
    Opening out;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        out.status = OpenStatus::NotPreferences;
        out.error = fs::is_directory(status) ? "a directory is in the way" : "not a regular file";
        return out;
    }

    // What is plainly no database is told without SQLite: opening one and closing it again
    // can remove the journal files beside it, which are kept with it when it is moved aside.
    if (fs::is_regular_file(status) && fs::file_size(file, ec) > 0 && !ec) {
        char header[16] = {};
        std::ifstream in{file, std::ios::binary};
        in.read(header, sizeof header);
        if (in.gcount() != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
            out.status = OpenStatus::NotPreferences;
            out.error = "not a database";
            return out;
        }
    }

    std::unique_ptr<SqlitePrefs> prefs{new SqlitePrefs()};
    const fs::path absolute = fs::absolute(file, ec);
    // Absolute, so that a name can never read as a URI or anything but a path.
    prefs->file_ = ec ? file.string() : absolute.string();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(prefs->file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    prefs->db_.reset(raw);
    sqlite3* db = raw;
    auto failed = [&](int code, const std::string& what) {
        out.status = FileAtFault(code) ? OpenStatus::NotPreferences : OpenStatus::Unavailable;
        out.error = fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        return std::move(out);
    };
    if (rc != SQLITE_OK) return failed(rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Look before changing anything: a file that is not ours is left exactly as it was.
    sqlite3_int64 applicationId = 0, objects = 0;
    rc = Query(db, "PRAGMA application_id",
               [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int64(s, 0); });
    if (rc == SQLITE_OK) {
        rc = Query(db, "SELECT count(*) FROM sqlite_master",
                   [&](sqlite3_stmt* s) { objects = sqlite3_column_int64(s, 0); });
    }
    if (rc != SQLITE_OK) return failed(rc, "cannot read");
    const bool fresh = applicationId == 0 && objects == 0;
    if (!fresh && applicationId != kApplicationId) {
        out.status = OpenStatus::NotPreferences;
        out.error = "another program's database";
        return out;
    }

    std::string mode;
    rc = Query(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "cannot set up the journal");
    if (mode != "wal") {
        // Still crash-safe with the rollback journal and full sync, only slower.
        Log::Write(fmt::format("preferences: {} keeps a {} journal", prefs->file_, mode));
    }
    if (fresh) {
        rc = sqlite3_exec(db, kCreateSchema.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Opening result = failed(rc, "cannot create the table");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
    }

    std::string check;
    rc = Query(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return failed(rc, "cannot check");
    if (check != "ok") {
        out.status = OpenStatus::NotPreferences;
        out.error = "damaged: " + check;
        return out;
    }
    rc = prefs->LoadAll();
    if (rc != SQLITE_OK) return failed(rc, "cannot read the preferences");
    rc = prefs->Prepare();
    if (rc != SQLITE_OK) return failed(rc, "cannot prepare writes");

    out.prefs = std::move(prefs);
    out.status = OpenStatus::Opened;
    return out;
}

int SqlitePrefs::Prepare() {
    auto prepare = [&](const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return rc;
    };
    int rc = prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", upsert_);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM prefs WHERE key = ?1", deleteKey_);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM prefs", deleteAll_);
    return rc;
}

int SqlitePrefs::LoadAll() {
    return Query(db_.get(), "SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
        const std::string key = ColumnText(s, 0);
        const int type = sqlite3_column_type(s, 1);
        if (type == SQLITE_TEXT) {
            cache_.WriteString(key, ColumnText(s, 1));
            return;
        }
        // Only another program writes other values. They are read as the nearest int (0 for
        // what is no number) and stay in the file as they are until the game changes them.
        constexpr double kMin = std::numeric_limits<int>::min(),
                         kMax = std::numeric_limits<int>::max();
        const double number =
            type == SQLITE_INTEGER || type == SQLITE_FLOAT ? sqlite3_column_double(s, 1) : 0.0;
        const sqlite3_int64 whole = sqlite3_column_int64(s, 1);
        if (type == SQLITE_INTEGER && whole >= kMin && whole <= kMax) {
            cache_.WriteInt(key, static_cast<int>(whole));
            return;
        }
        const int read =
            std::isnan(number) ? 0 : static_cast<int>(std::clamp(std::trunc(number), kMin, kMax));
        cache_.WriteInt(key, read);
        keptAsStored_.insert(key);
        const char* kind = type == SQLITE_INTEGER ? "a number beyond an int"
                           : type == SQLITE_FLOAT ? "a real number"
                           : type == SQLITE_BLOB  ? "a blob"
                                                  : "null";
        Log::Write(fmt::format("preferences: {} in {} holds {}; read as {}, kept as it is", key,
                               file_, kind, read));
    });
}

// Each write is one statement in autocommit mode, and so one transaction.
void SqlitePrefs::Run(sqlite3_stmt* statement, int bound, const std::string& what) {
    const int rc = bound == SQLITE_OK ? sqlite3_step(statement) : bound;
    if (rc != SQLITE_DONE) {
        Log::Error(fmt::format("preferences: could not {} in {}: {}", what, file_,
                               sqlite3_errmsg(db_.get())));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void SqlitePrefs::WriteInt(const std::string& key, int value) {
    // Writing back what was read is no change: the value stored stays as it is.
    if (keptAsStored_.count(key) && cache_.ReadInt(key) == value) return;
    keptAsStored_.erase(key);
    cache_.WriteInt(key, value);
    const int bound = BindText(upsert_.get(), 1, key) | sqlite3_bind_int(upsert_.get(), 2, value);
    Run(upsert_.get(), bound, "save " + key);
}

void SqlitePrefs::WriteString(const std::string& key, const std::string& value) {
    keptAsStored_.erase(key);
    cache_.WriteString(key, value);
    const int bound = BindText(upsert_.get(), 1, key) | BindText(upsert_.get(), 2, value);
    Run(upsert_.get(), bound, "save " + key);
}

void SqlitePrefs::DeleteKey(const std::string& key) {
    keptAsStored_.erase(key);
    cache_.DeleteKey(key);
    Run(deleteKey_.get(), BindText(deleteKey_.get(), 1, key), "delete " + key);
}

void SqlitePrefs::DeleteAll() {
    keptAsStored_.clear();
    cache_.DeleteAll();
    Run(deleteAll_.get(), SQLITE_OK, "delete all preferences");
}

std::unique_ptr<PrefsBackend> OpenPrefsFile(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);  // else: Open says

    SqlitePrefs::Opening first = SqlitePrefs::Open(file);
    if (first.prefs) return std::move(first.prefs);
    const std::string name = file.string();
    if (first.status == SqlitePrefs::OpenStatus::NotPreferences && Exists(file)) {
        Result<fs::path> aside = MoveAside(file);
        if (!aside) {
            Log::Error(
                fmt::format("preferences file {} could not be read ({}) nor moved aside "
                            "({}); keeping preferences in memory for this run",
                            name, first.error, aside.Error()));
            return std::make_unique<MemoryPrefs>();
        }
        SqlitePrefs::Opening fresh = SqlitePrefs::Open(file);
        if (fresh.prefs) {
            Log::Error(
                fmt::format("preferences file {} could not be read ({}); moved it to {} "
                            "and started with defaults",
                            name, first.error, aside->string()));
            return std::move(fresh.prefs);
        }
        Log::Error(
            fmt::format("preferences file {} could not be read ({}); moved it to {} but "
                        "could not start a new one ({}); keeping preferences in memory "
                        "for this run",
                        name, first.error, aside->string(), fresh.error));
        return std::make_unique<MemoryPrefs>();
    }
    Log::Error(
        fmt::format("preferences file {} could not be opened ({}); keeping preferences in "
                    "memory for this run",
                    name, first.error));
    return std::make_unique<MemoryPrefs>();
}

}  // namespace engine

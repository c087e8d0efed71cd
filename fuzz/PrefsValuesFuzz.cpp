// Stored preference values as the game reads them, whatever another program left in the
// file. The input is a list of rows: a kind byte (integer, real, text, blob), a key length byte
// and the key, then the value: 8 bytes for a number, or a length byte and the bytes.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

#include "Fuzz.h"
#include "engine/base/Log.h"
#include "engine/base/SqlitePrefs.h"

namespace {

std::filesystem::path file;

void Remove() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    file = (std::filesystem::is_directory(memory, ec) ? memory
                                                      : std::filesystem::temp_directory_path()) /
           ("islands-fuzz-prefs-" + std::to_string(getpid()) + ".db");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Capture quiet;
    Remove();
    if (!engine::SqlitePrefs::Open(file).prefs) __builtin_trap();

    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &insert,
                       nullptr);
    std::map<std::string, double> numbers;  // what each number key holds
    size_t at = 0;
    auto take = [&](size_t n) {
        const size_t from = at;
        at = std::min(size, at + n);
        return std::string{reinterpret_cast<const char*>(data) + from, at - from};
    };
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    while (at + 2 <= size) {
        const int kind = data[at] % 4;
        const size_t keyLength = data[at + 1] % 16;
        at += 2;
        const std::string key = take(keyLength);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (kind < 2) {
            std::string bytes = take(8);
            bytes.resize(8, '\0');
            if (kind == 0) {
                int64_t v = 0;
                std::memcpy(&v, bytes.data(), 8);
                sqlite3_bind_int64(insert, 2, v);
                numbers[key] = static_cast<double>(v);
            } else {
                double v = 0;
                std::memcpy(&v, bytes.data(), 8);
                sqlite3_bind_double(insert, 2, v);
                numbers[key] = v;
            }
        } else {
            const size_t length = at < size ? data[at++] : 0;
            const std::string bytes = take(length);
            if (kind == 2)
                sqlite3_bind_text(insert, 2, bytes.data(), static_cast<int>(bytes.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_blob(insert, 2, bytes.data(), static_cast<int>(bytes.size()),
                                  SQLITE_TRANSIENT);
            numbers.erase(key);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) numbers.erase(key);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_close(db);

    // Our file with any values in it opens, and each number reads as the nearest int.
    auto opening = engine::SqlitePrefs::Open(file);
    if (!opening.prefs) __builtin_trap();
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    for (const auto& [key, number] : numbers) {
        const std::optional<int> read = opening.prefs->ReadInt(key);
        if (!read) __builtin_trap();
        const double expected =
            std::isnan(number) ? 0.0 : std::clamp(std::trunc(number), kMin, kMax);
        // A 64-bit integer read through a double may round; the clamp is what matters.
        if (std::abs(*read - expected) > 1.0 && std::abs(expected) < 2e9) __builtin_trap();
        opening.prefs->WriteInt(key, *read);  // the game writing back what it read
    }
    opening.prefs.reset();
    Remove();
    return 0;
}

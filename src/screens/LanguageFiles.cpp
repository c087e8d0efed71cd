/*
 * Finds, loads and compares the JSON text files in kFolder, one per language. Shipped lists the
 * languages with the reference first, and Check relies on that order to have the reference keys
 * before it compares the others. Load writes failures to the log and carries on, while Check
 * gathers them as messages for its caller.
 */
#include "screens/LanguageFiles.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

// Drops the folder and the last extension, so "texts/fr.json" gives "fr".
std::string LanguageFiles::LanguageOf(const engine::TextFile& file) {
    return fs::path{file.name}.stem().string();
}

// A file that fails to load is left out, so the result can be shorter than the list asked for and
// its indices need not match. LanguageOf tells which language an entry holds.
std::vector<engine::TextFile> LanguageFiles::Load(const std::vector<std::string>& languages) {
    std::vector<engine::TextFile> files;
    for (const std::string& language : languages) {
        engine::Result<engine::TextFile> file =
            engine::TextFile::Load(fmt::format("{}/{}.json", kFolder, language));
        if (file) {
            files.push_back(std::move(file).Value());
        } else {
            engine::Log::Error(file.Error());
        }
    }
    return files;
}

std::vector<std::string> LanguageFiles::Shipped() {
    std::vector<std::string> names;
    // With the error code a folder that cannot be opened yields an empty list instead of an
    // exception.
    std::error_code ec;
    for (const fs::directory_entry& e :
         fs::directory_iterator{engine::TextFile::Root() / kFolder, ec})
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Puts the reference ahead of the alphabet: if it were "en", then de, en, fr would become
        // en, de, fr.
        if ((a == kReference) != (b == kReference)) return a == kReference;
        return a < b;
    });
    return names;
}

engine::Result<LocalizationData> LanguageFiles::Read(const engine::TextFile& file) {
    return engine::ReadJson<LocalizationData>(file);
}

std::vector<std::string> LanguageFiles::Check() {
    std::vector<std::string> problems;
    const std::vector<std::string> languages = Shipped();
    if (languages.empty() || languages.front() != kReference) {
        problems.push_back(fmt::format("{}/{}.json: missing", kFolder, kReference));
        return problems;
    }
    std::set<std::string> reference;
    // Stays false when the reference file exists but cannot be loaded or read. The other files are
    // then still checked for repeated keys, but not compared, as every key would count as unknown.
    bool haveReference = false;
    for (const std::string& language : languages) {
        const std::string name = fmt::format("{}/{}.json", kFolder, language);
        engine::Result<engine::TextFile> file = engine::TextFile::Load(name);
        if (!file) {
            problems.push_back(file.Error());
            continue;
        }
        engine::Result<LocalizationData> data = Read(file.Value());
        if (!data) {
            problems.push_back(data.Error());
            continue;
        }
        std::set<std::string> keys;
        for (const LocalizationItem& item : data->items)
            if (!keys.insert(item.key).second)
                problems.push_back(fmt::format("{}: the key \"{}\" is repeated", name, item.key));
        if (language == kReference) {
            reference = keys;
            haveReference = true;
            continue;
        }
        if (!haveReference) continue;
        // The sets are compared both ways: with a reference of {a, b}, a language holding {b, c}
        // is reported for missing a and for the extra c.
        for (const std::string& key : reference)
            if (!keys.count(key))
                problems.push_back(fmt::format("{}: the key \"{}\" is missing", name, key));
        for (const std::string& key : keys)
            if (!reference.count(key))
                problems.push_back(
                    fmt::format("{}: the key \"{}\" is not in {}.json", name, key, kReference));
    }
    return problems;
}

#pragma once

#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/base/TextFile.h"
#include "screens/LocalizationData.h"

// The language files shipped in assets/lang, one per language, named after the platform's
// English name of the language.
struct LanguageFiles {
    static constexpr const char* kFolder = "lang";
    // The reference language: every other file must have exactly its keys.
    static constexpr const char* kReference = "English";

    // The language a file serves: its name without folder and extension.
    static std::string LanguageOf(const engine::TextFile& file);
    // The files of `languages`, in that order; one that cannot be read is left out with one
    // error line naming it.
    static std::vector<engine::TextFile> Load(const std::vector<std::string>& languages);
    // The languages of the files in the folder, the reference first, the others by name.
    static std::vector<std::string> Shipped();
    static engine::Result<LocalizationData> Read(const engine::TextFile& file);
    // Every problem of the shipped files: unreadable or malformed files, repeated keys, keys
    // missing from or unknown to the reference file. Empty when all is well.
    static std::vector<std::string> Check();
};

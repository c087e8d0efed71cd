/*
 * Picks a language file by the device's language, reads it into a map from key to text and swaps
 * the keys shown in the scene for their texts. OnCreate runs these steps in order, and isReady
 * gates the last one. Other code asks through the static Localized, which uses the manager that
 * OnCreate registered. A failed lookup gives the string "Error".
 */
#include "screens/LocalizationManager.h"

#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/ui/TextElement.h"
#include "engine/world/World.h"
#include "platform/Device.h"
#include "screens/LanguageFiles.h"

engine::Ref<LocalizationManager> LocalizationManager::SceneLocalization;

namespace {
const bool registered = [] {
    engine::ClassState::Register("LocalizationManager",
                                 [] { LocalizationManager::SceneLocalization.Reset(); });
    return true;
}();
}  // namespace

void LocalizationManager::OnCreate() {
    SceneLocalization = this;
    ChooseLang();
    LoadLocalizatedText(_lang);
    // A file that did not load completely leaves the scene's texts as they were authored.
    if (isReady) SetLangToScene();
}

void LocalizationManager::ChooseLang() {
    const std::string language = platform::Services::GetDevice().SystemLanguage();
    engine::Log::Write(language);
    for (const engine::TextFile& file : _libLang) {
        if (LanguageFiles::LanguageOf(file) == language) {
            _lang = file;
            return;
        }
    }
    // With no match a preset _lang stays. The first library file steps in only when nothing was
    // preset.
    if (!_lang && !_libLang.empty()) _lang = _libLang.front();
}

void LocalizationManager::LoadLang() {
    LoadLocalizatedText(_lang);
}

void LocalizationManager::LoadLocalizatedText(const std::optional<engine::TextFile>& lib) {
    // The old texts go before the new file is read, so after a failed read every lookup gives
    // "Error" instead of the previous language.
    _localizedText.clear();
    isReady = false;
    if (!lib) {
        engine::Log::Error("localization: no language file");
        return;
    }
    engine::Result<LocalizationData> data = LanguageFiles::Read(*lib);
    if (!data) {
        engine::Log::Error(data.Error());
        return;
    }
    for (const LocalizationItem& item : data->items) {
        if (!_localizedText.emplace(item.key, item.value).second) {
            // The entries before it stay; the file counts as not loaded.
            engine::Log::Error(lib->name + ": the key \"" + item.key + "\" is repeated");
            return;
        }
    }
    isReady = true;
}

void LocalizationManager::SetLangToScene() {
    for (engine::TextElement* element : engine::FindAll<engine::TextElement>(true)) {
        // The element's own text serves as the key and is overwritten by the translation, so a
        // later pass no longer finds the key there.
        const std::string value = GetLocalizetedValue(element->text);
        if (value != "Error") element->text = value;
    }
}

std::string LocalizationManager::GetLocalizetedValue(const std::string& key) const {
    auto it = _localizedText.find(key);
    return it == _localizedText.end() ? "Error" : it->second;
}

std::string LocalizationManager::Localized(const std::string& key) {
    return SceneLocalization ? SceneLocalization->GetLocalizetedValue(key) : "Error";
}

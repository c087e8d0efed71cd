#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/TextFile.h"
#include "engine/objects/Behaviour.h"

// Picks the language file of the device's language and puts its texts into the scene: every
// text element whose text is a key of the file shows the key's text instead.
class LocalizationManager : public engine::Behaviour {
  public:
    std::vector<engine::TextFile> _libLang;  // one file per language, named after it
    std::map<std::string, std::string> _localizedText;
    std::optional<engine::TextFile> _lang;  // preset in the scene: the fallback language
    bool isReady = false;

    static engine::Ref<LocalizationManager> SceneLocalization;

    void OnCreate() override;

    void ChooseLang();
    void LoadLang();
    void LoadLocalizatedText(const std::optional<engine::TextFile>& lib);
    void SetLangToScene();
    std::string GetLocalizetedValue(const std::string& key) const;
    bool GetIsReady() const { return isReady; }

    // The text of the scene's manager; "Error" while there is none.
    static std::string Localized(const std::string& key);
};

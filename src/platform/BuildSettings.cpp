/*
 * Reads the settings from JSON text, checks each field and keeps one copy for the process. Load
 * fetches the asset and hands it to Read, which gives either a full set of checked fields or the
 * first error. Get calls Load only while nothing is stored; Set fills that store and Unset empties
 * it.
 */
#include "platform/BuildSettings.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/TextFile.h"

namespace platform {

namespace {

std::optional<BuildSettings>& Current() {
    static std::optional<BuildSettings> settings;
    return settings;
}

// Takes unsigned char because std::isalnum is undefined for negative values, which a plain char
// can hold for bytes above 0x7F.
bool KeyCharacter(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
}
bool LowerHex(unsigned char c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}
bool WebAddress(const std::string& s) {
    return (s.starts_with("https://") || s.starts_with("http://")) &&
           std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

}  // namespace

engine::Result<BuildSettings> BuildSettings::Read(const std::string& text,
                                                  const std::string& source) {
    using R = engine::Result<BuildSettings>;
    engine::Result<nlohmann::json> json = engine::ParseJson(text, source);
    if (!json) return R::Failure(json.Error());
    if (!json.Value().is_object()) return R::Failure(source + ": the root is not an object");

    BuildSettings out;
    std::string error;
    // Once an error is set, later calls return at once, so the first bad field in call order is
    // the one reported. A missing storeAddress in settings.json gives "settings.json: at
    // /storeAddress: missing or not a text".
    auto field = [&](const char* name, std::string& into, auto valid, const char* expected) {
        if (!error.empty()) return;
        const auto it = json.Value().find(name);
        if (it == json.Value().end() || !it->is_string()) {
            error = fmt::format("{}: at /{}: missing or not a text", source, name);
            return;
        }
        into = it->template get<std::string>();
        if (!valid(into)) error = fmt::format("{}: at /{}: not {}", source, name, expected);
    };
    field(
        "sdkKey", out.sdkKey,
        [](const std::string& s) {
            return s.size() == 86 && std::all_of(s.begin(), s.end(), KeyCharacter);
        },
        "86 letters, digits, '-' or '_'");
    field(
        "rewardedAdUnitId", out.rewardedAdUnitId,
        [](const std::string& s) {
            return s.size() == 16 && std::all_of(s.begin(), s.end(), LowerHex);
        },
        "16 lower-case hexadecimal digits");
    field("privacyPolicyAddress", out.privacyPolicyAddress, WebAddress, "a web address");
    field("storeAddress", out.storeAddress, WebAddress, "a web address");
    if (!error.empty()) return R::Failure(error);
    return R::Success(std::move(out));
}

engine::Result<BuildSettings> BuildSettings::Load() {
    engine::Result<engine::TextFile> file = engine::TextFile::Load(kAsset);
    if (!file) return engine::Result<BuildSettings>::Failure(file.Error());
    return Read(file->text, file->name);
}

const BuildSettings& BuildSettings::Get() {
    // A failed load stores empty settings too, so later calls neither read the file nor log again
    // until Unset.
    if (!Current()) {
        engine::Result<BuildSettings> loaded = Load();
        if (!loaded) engine::Log::Error(loaded.Error());
        Current() = loaded ? std::move(loaded).Value() : BuildSettings{};
    }
    return *Current();
}

void BuildSettings::Set(BuildSettings settings) {
    Current() = std::move(settings);
}

void BuildSettings::Unset() {
    Current().reset();
}

}  // namespace platform

#include "platform/BuildSettings.h"

#include "engine/Json.h"
#include "engine/TextFile.h"

namespace platform {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BuildSettings, storeAddress)

engine::Result<BuildSettings> BuildSettings::Load(const std::string& file) {
    engine::Result<engine::TextFile> text = engine::TextFile::Load(file);
    if (!text) return engine::Result<BuildSettings>::Failure(text.Error());
    return engine::ReadJson<BuildSettings>(text.Value());
}

}  // namespace platform

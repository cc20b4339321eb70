#include "EngineServices.h"

#include "DeploymentSettings.h"
#include "DeviceLanguage.h"
#include "FileUtils.h"
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

namespace fe {

void EngineServices::start(std::vector<std::string>& args) {
    auto& settings = DeploymentSettings::getInstance();
    settings.parseCommandLine(args);
    openSettingsStore();
    std::string shipped =
        FileUtils::getInstance()->fullPathForFilename(DeploymentSettings::kShippedFile);
    // A missing file leaves the defaults (load() passes over it quietly).
    settings.load(shipped.empty() ? DeploymentSettings::kShippedFile : shipped);
    // A --language flag, taken before the services start, says what this one run wants
    // and so beats what the deployment chose.
    if (languageOverride().empty() && !settings.language().empty())
        setLanguageOverride(settings.language());
}

void EngineServices::start(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    start(args);
}

void EngineServices::openSettingsStore() {
    if (!isSettingsStoreOpen()) SqliteSettingsBackend::installInDataDirectory();
}

bool EngineServices::isSettingsStoreOpen() {
    return dynamic_cast<SqliteSettingsBackend*>(UserDefault::getInstance().backend()) != nullptr;
}

void EngineServices::flush() {
    UserDefault& store = UserDefault::getInstance();
    if (store.isDirty()) store.flush();
}

}  // namespace fe

/*
 * Keeps two maps by name: factories that may be used, and the plug-ins made from them.
 * loadPlugin() checks the name and kind, then creates the object on first use and returns the same
 * one until it is unloaded.
 */
#include "PluginManager.h"

#include "AnalyticsUmeng.h"
#include "Log.h"

namespace fe {

PluginManager* PluginManager::getInstance() {
    static PluginManager instance;
    return &instance;
}

PluginManager::PluginManager() {
    registerPlugin(AnalyticsUmeng::kName, PluginKind::Analytics,
                   [] { return std::make_unique<AnalyticsUmeng>(); });
}

PluginProtocol* PluginManager::loadPlugin(const std::string& name, PluginKind kind) {
    auto known = _known.find(name);
    if (known == _known.end()) {
        log("PluginManager: no plug-in named %s", name.c_str());
        return nullptr;
    }
    if (known->second.kind != kind) {
        log("PluginManager: %s is of kind %s, not %s", name.c_str(),
            pluginKindName(known->second.kind), pluginKindName(kind));
        return nullptr;
    }
    // operator[] adds an empty slot for a new name, so the failure path must erase it or
    // isLoaded() would report true.
    auto& slot = _loaded[name];
    if (!slot) {
        slot = known->second.factory ? known->second.factory() : nullptr;
        // The object's own kind is checked too, since a factory may make something other than what
        // was registered.
        if (!slot || slot->getPluginKind() != kind) {
            log("PluginManager: %s could not be loaded as a %s plug-in", name.c_str(),
                pluginKindName(kind));
            _loaded.erase(name);
            return nullptr;
        }
        slot->setPluginName(name);
    }
    return slot.get();
}

ProtocolAnalytics* PluginManager::loadAnalyticsPlugin(const std::string& name) {
    // A null from loadPlugin() passes through the cast as null.
    return dynamic_cast<ProtocolAnalytics*>(loadPlugin(name, PluginKind::Analytics));
}

void PluginManager::unloadPlugin(const std::string& name) {
    _loaded.erase(name);
}

void PluginManager::registerPlugin(const std::string& name, PluginKind kind, Factory factory) {
    // Replaces an earlier entry of that name, but an instance already loaded stays until
    // unloadPlugin().
    _known[name] = {kind, std::move(factory)};
}

void PluginManager::unregisterPlugin(const std::string& name) {
    unloadPlugin(name);
    _known.erase(name);
}

}  // namespace fe

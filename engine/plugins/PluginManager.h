#pragma once
#include "PluginProtocol.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace fe {

class ProtocolAnalytics;

// Loads plug-ins by name and kind. The built-in "AnalyticsUmeng" is always known; a
// test or a platform adds others with registerPlugin.
class PluginManager {
public:
    using Factory = std::function<std::unique_ptr<PluginProtocol>()>;

    static PluginManager* getInstance();

    // The plug-in, owned by the manager until unloadPlugin; loading it again gives the
    // same object. nullptr (logged) when no plug-in has that name or it is of another kind.
    PluginProtocol* loadPlugin(const std::string& name, PluginKind kind);
    ProtocolAnalytics* loadAnalyticsPlugin(const std::string& name);
    // Deletes the plug-in; pointers to it die with it.
    void unloadPlugin(const std::string& name);
    bool isLoaded(const std::string& name) const { return _loaded.count(name) != 0; }

    void registerPlugin(const std::string& name, PluginKind kind, Factory factory);
    void unregisterPlugin(const std::string& name);

private:
    PluginManager();
    struct Entry {
        PluginKind kind;
        Factory factory;
    };
    std::map<std::string, Entry> _known;
    std::map<std::string, std::unique_ptr<PluginProtocol>> _loaded;
};

}  // namespace fe

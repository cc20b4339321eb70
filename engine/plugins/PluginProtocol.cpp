/*
 * Supplies the names of the plug-in kinds and the fallbacks for functions called by name, which
 * log the unknown name and do nothing else.
 */
#include "PluginProtocol.h"

#include "Log.h"

namespace fe {

const char* pluginKindName(PluginKind kind) {
    switch (kind) {
        case PluginKind::Analytics:
            return "analytics";
        case PluginKind::Ads:
            return "ads";
        case PluginKind::Share:
            return "share";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

// Overrides pass on names they do not handle; the logged plug-in name is empty until
// setPluginName() has run.
void PluginProtocol::callFuncWithParam(const std::string& name, const std::vector<PluginParam>&) {
    log("Plugin %s has no function %s", _name.c_str(), name.c_str());
}

std::string PluginProtocol::callStringFuncWithParam(const std::string& name,
                                                    const std::vector<PluginParam>&) {
    log("Plugin %s has no function %s", _name.c_str(), name.c_str());
    return "";
}

}  // namespace fe

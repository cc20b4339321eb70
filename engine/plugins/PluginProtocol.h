#pragma once
#include "PluginParam.h"

#include <string>
#include <vector>

namespace fe {

// What a plug-in is for; the plug-in module loads by name and checks the kind.
enum class PluginKind { Analytics, Ads, Share };

const char* pluginKindName(PluginKind kind);

// The base of every plug-in. Plug-ins are owned by PluginManager and used on the main
// thread only.
class PluginProtocol {
public:
    virtual ~PluginProtocol() = default;

    virtual PluginKind getPluginKind() const = 0;
    const std::string& getPluginName() const { return _name; }
    virtual std::string getPluginVersion() const { return "1.0"; }
    virtual std::string getSDKVersion() const { return ""; }
    virtual void setDebugMode(bool debug) {}

    // A plug-in function by name. A name the plug-in does not know is logged and ignored.
    virtual void callFuncWithParam(const std::string& name,
                                   const std::vector<PluginParam>& params = {});
    // The same for functions that answer with text; "" for an unknown name.
    virtual std::string callStringFuncWithParam(const std::string& name,
                                                const std::vector<PluginParam>& params = {});

    // Set by PluginManager when it creates the plug-in.
    void setPluginName(const std::string& name) { _name = name; }

private:
    std::string _name;
};

}  // namespace fe

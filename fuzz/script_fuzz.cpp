// The runner's script parser and the desktop program's command line.
#include "FuzzSupport.h"
#include "LaunchOptions.h"
#include "ScriptParser.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::string_view all = fuzz::text(data, size);
    fe::ScriptParseResult script = fe::ScriptParser::parse(std::string(fuzz::part(all, 0)));
    fuzz::require(script.ok == script.message.empty(), "a refused script says why");
    // The next part is a command line, one argument a line.
    std::vector<std::string> args = fuzz::arguments(fuzz::part(all, 1));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fe::LaunchOptions options;
    std::string error;
    const bool ok =
        fe::LaunchOptions::parse(static_cast<int>(args.size()), argv.data(), options, error);
    fuzz::require(ok || !error.empty(), "a refused command line says why");
    return 0;
}

#pragma once
#include "ScriptCommand.h"

#include <string>
#include <vector>

namespace fe {

class Application;

// Plays a parsed script against the running game the way a player's finger would, in
// the director's virtual time: headless it runs as fast as it can, in a window at the
// speed of the frames so it can be watched. Screenshots (NAME.png) and dumps
// (NAME.json) go to the output folder. Touches use design points and touch id 0.
class ScriptRunner {
public:
    ScriptRunner(Application& app, std::vector<ScriptCommand> commands, std::string outputDir);
    // Runs every command up to the end or "quit"; returns the exit status: 0, or 1 when
    // a screenshot or dump could not be written (the run still goes to its end), so a
    // test never compares against a picture that is not there.
    int run();

private:
    void execute(const ScriptCommand& command);
    // Advances virtual time by whole frames (and a carried remainder).
    void advance(double seconds);
    void frame();

    Application& _app;
    std::vector<ScriptCommand> _commands;
    std::string _outputDir;
    bool _quit = false;
    bool _outputFailed = false;
};

}  // namespace fe

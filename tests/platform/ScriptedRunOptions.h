#pragma once
#include "LaunchOptions.h"
#include "ScopedTempDir.h"

#include <fstream>
#include <string>

// A headless scripted run's options in a test's folder: the script written to script.txt,
// the events to events.jsonl, screenshots and dumps to out/, the store to data/, a 640 × 960
// window and the clock at 1000.
inline fe::LaunchOptions scriptedRunOptions(const ScopedTempDir& dir, const std::string& script) {
    std::ofstream(dir.file("script.txt")) << script;
    fe::LaunchOptions o;
    o.headless = true;
    o.width = 640;
    o.height = 960;
    o.script = dir.file("script.txt");
    o.eventsFile = dir.file("events.jsonl");
    o.screenshotDir = dir.file("out");
    o.dataDir = dir.file("data");
    o.startTime = 1000;
    return o;
}

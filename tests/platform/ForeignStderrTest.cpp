// What other libraries print while the sound device opens stays off the terminal.
#include "ForeignStderr.h"
#include "Log.h"
#include "ScopedEnvironment.h"
#include "SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Gathers log lines for as long as it lives. The callback holds this object's address, so a copy
// would collect nothing and would remove the same sink id a second time.
struct Sink {
    Sink() : id(fe::addLogSink([this](const std::string& l) { lines.push_back(l); })) {}
    ~Sink() { fe::removeLogSink(id); }
    // Declared before id, so it already exists when id's initialiser registers the callback that
    // appends to it.
    std::vector<std::string> lines;
    int id;
};

TEST(ForeignStderr, ForeignLinesReachTheLogOnlyAndOursStillTheTerminalInOrder) {
    Sink sink;
    testing::internal::CaptureStderr();
    fe::ForeignStderr::routeToLog("Audio (system)", [] {
        std::fputs("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n", stderr);
        fe::log("Audio: first");
        // No newline at the end: an unfinished last line must reach the log too.
        std::fputs("ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default", stderr);
        std::fflush(stderr);
        fe::log("Audio: second");
    });
    fe::log("Audio: after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Audio: first\nAudio: second\nAudio: after\n");
    // Foreign lines follow both of ours, though one was printed first: they are logged once the
    // callback has ended, one entry per line, each with the label in front.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{
                              "Audio: first",
                              "Audio: second",
                              "Audio (system): ALSA lib confmisc.c:855:(parse_card) cannot find "
                              "card '0'",
                              "Audio (system): ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown "
                              "PCM default",
                              "Audio: after",
                          }));
}

TEST(ForeignStderr, OpeningTheSoundDeviceShowsOneLineOfOurOwnAtMost) {
    // ALSA, when the machine has no sound card, prints nine lines of its own.
    ScopedEnvironment alsa("SDL_AUDIODRIVER", "alsa");
    Sink sink;
    testing::internal::CaptureStderr();
    // The device is also destroyed inside the callback, so anything printed while closing is
    // routed as well.
    fe::ForeignStderr::routeToLog("Audio (system)",
                                  [] { auto device = fe::SdlMixerAudioBackend::open(); });
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.find("ALSA lib"), std::string::npos) << shown;
    EXPECT_LE(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
    for (const std::string& line : sink.lines) {
        if (line.find("ALSA lib") != std::string::npos) {
            // rfind from position 0 can match only at the start, so 0 means the line begins with
            // the label.
            EXPECT_EQ(line.rfind("Audio (system): ", 0), 0u) << line;
        }
    }
}

}  // namespace

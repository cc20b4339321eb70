// The silent back end of a run without an audio device keeps no list of what played, so
// a long run's memory stays flat; the tests' own back end still writes every call down.
#include "SilentAudioBackend.h"

#include <gtest/gtest.h>

TEST(SilentAudioHistory, AProgramsBackEndKeepsNothingWhileATestsKeepsEveryCall) {
    fe::SilentAudioBackend program(false, false), test;
    for (int i = 0; i < 1000; ++i) {
        for (fe::SilentAudioBackend* b : {&program, &test}) {
            b->playEffect("audio/tap.mp3", false);
            b->playMusic("audio/bgm.mp3", true);
        }
    }
    EXPECT_TRUE(program.events().empty());
    EXPECT_EQ(test.events().size(), 2000u);
    // What would be heard does not depend on the list.
    EXPECT_EQ(program.audibleMusic(), "audio/bgm.mp3");
    EXPECT_EQ(program.audibleMusic(), test.audibleMusic());
}

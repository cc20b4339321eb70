// The test programs' entry point. A frame ends by draining the autorelease pool; a test
// program ends the same way, so objects a test merely gave up are released before the
// leak checker looks and whatever it still reports is a real leak.
#include "AutoreleasePool.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    fe::AutoreleasePool::current().drain();
    return status;
}

// The desktop host: until the window lands this only says so.
#include "DeviceLanguage.h"
#include "Log.h"

int main(int argc, char** argv) {
    fe::applyLanguageArgument(argc, argv);
    fe::log(
        "Fondelia: the desktop window is not built yet; run scripts/test.sh for the test suite");
    return 0;
}

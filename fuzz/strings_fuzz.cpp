// The localized text files, as the game reads them at its first lookup.
#include "FuzzSupport.h"
#include "LocalizedString.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    fuzz::useScratchResources();
    fuzz::writeScratch("share/local/Localized_en", fuzz::text(data, size));
    fuzz::writeScratch("share/local/Localized_zh", fuzz::text(data, size));
    fe::FileUtils::getInstance()->purgeCachedEntries();
    PurgeLocalizedStringCache();
    for (const char* key : {"game_fail_des", "checkin_had", "share_content", ""}) {
        const char* value = LocalizedString(key, nullptr);
        fuzz::require(value != nullptr, "a lookup always answers");
        (void)std::strlen(value);
    }
    PurgeLocalizedStringCache();
    // What the lookups cached goes too, so the fuzzer's leak check sees a balanced input.
    fe::FileUtils::getInstance()->purgeCachedEntries();
    return 0;
}

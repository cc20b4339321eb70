// The property-list reader, which every data file of the game goes through.
#include "FuzzSupport.h"
#include "PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    fe::Value root = fe::PlistReader::parse(std::string(fuzz::text(data, size)), "fuzz.plist");
    // Every scalar must read as a number without trouble, as the data readers do.
    if (root.isMap())
        for (auto& [key, value] : root.asValueMap())
            if (value.isString()) (void)(value.asInt() + value.asFloat() + value.asBool());
    return 0;
}

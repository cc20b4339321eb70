// The picture decoders: PNG, PVR and CCZ-wrapped PVR. The first byte chooses the format's
// signature, so the fuzzer reaches each decoder's body rather than its signature check.
#include "FuzzSupport.h"
#include "Image.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    if (size < 1) return 0;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const uint8_t kPvr[4] = {'P', 'V', 'R', 3};
    static const uint8_t kCcz[4] = {'C', 'C', 'Z', '!'};
    std::vector<uint8_t> bytes;
    switch (data[0] % 4) {
        case 0:
            bytes.assign(kPng, kPng + 8);
            break;
        case 1:
            bytes.assign(kPvr, kPvr + 4);
            break;
        case 2:
            bytes.assign(kCcz, kCcz + 4);
            break;
        default:
            break;  // as it comes
    }
    bytes.insert(bytes.end(), data + 1, data + size);
    fe::Image image;
    if (image.initWithImageData(bytes.data(), bytes.size(), "fuzz")) {
        const size_t want = size_t(image.getWidth()) * size_t(image.getHeight()) * 4;
        fuzz::require(image.getWidth() > 0 && image.getHeight() > 0,
                      "a decoded picture has a size");
        fuzz::require(image.getData().size() == want, "the pixels fill the picture exactly");
    }
    return 0;
}

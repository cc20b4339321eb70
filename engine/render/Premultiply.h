#pragma once
#include <cstdint>

namespace fe {

// A straight colour channel multiplied by its alpha, rounded to the nearest step: how a
// picture with straight alpha is made premultiplied, both when it is uploaded and when it
// is resampled into a copy, which must round alike.
inline uint8_t multiplyByAlpha(uint8_t v, uint8_t a) {
    return static_cast<uint8_t>((unsigned(v) * a + 127) / 255);
}

}  // namespace fe

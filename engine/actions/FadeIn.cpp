/*
 * Builds fades that end at opacity 255. The reverse is a FadeOut of the same duration, whatever
 * opacity the fade began from.
 */
#include "FadeIn.h"

#include "FadeOut.h"

namespace fe {

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithOpacity(duration, 255);
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

}  // namespace fe

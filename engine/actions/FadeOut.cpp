/*
 * Builds fades that end at opacity 0. The reverse is a FadeIn of the same duration, so it leads to
 * 255 and not to an earlier opacity.
 */
#include "FadeOut.h"

#include "FadeIn.h"

namespace fe {

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithOpacity(duration, 0);
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

}  // namespace fe

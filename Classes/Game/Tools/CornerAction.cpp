/*
 * Builds the timed steps for one sight corner; the node must be transparent beforehand, since the
 * opening wait hides nothing itself and the opacity jumps to 255 when it ends.
 */
#include "CornerAction.h"

#include "Actions.h"
#include "Node.h"

namespace {

constexpr float kHidden = 5.0f / 24;
constexpr float kCloseIn = 1.0f / 12;
constexpr float kHold = 7.0f / 24;
constexpr float kSpringOut = 1.0f / 12;

}  // namespace

fe::Sequence* CornerAction(const fe::Point& from, const fe::Point& to) {
    return fe::Sequence::create(
        fe::DelayTime::create(kHidden),
        fe::CallFuncN::create([](fe::Node* n) { n->setOpacity(255); }),
        fe::MoveTo::create(kCloseIn, from), fe::DelayTime::create(kHold),
        fe::Spawn::create(fe::MoveTo::create(kSpringOut, to), fe::FadeOut::create(kSpringOut)));
}

#pragma once
// The animations with which a gem travels from the board to the tray and moves or
// vanishes there. Each returns one tagged sequence for the caller to run on the gem at
// once (distances are measured from where the gem stands now) and ends by calling
// object->*callback(gem). A missing object or callback is simply not called.
#include "CallFunc.h"
#include "Geometry.h"
#include "Sequence.h"

class GemNode;

// Tags by which the tray recognises a running gem animation.
enum GemActionTag : int {
    GemActionTagFly = 101,
    GemActionTagInsert = 102,
    GemActionTagDisappear = 103,
    GemActionTagRearrange = 104,
};

// The animation cache name of the vanishing frames; the first frame rate asked for once
// the frames are loaded stays for the rest of the run.
inline constexpr const char* kGemDisappearAnimation = "block_disappear";

// Lift (0.14 s), afterLift, a curved flight to target that takes longer the farther the
// tray lies, afterFly. The tray aims 60 points below the gem's place.
// nullptr (logged) without a gem.
fe::Sequence* FlyAction(GemNode* gem, const fe::Point& target, fe::Ref* object,
                        fe::SEL_CallFuncN afterLift, fe::SEL_CallFuncN afterFly);
// Straight up into the place at 800 points a second, then done.
fe::Sequence* InsertAction(GemNode* gem, const fe::Point& target, fe::Ref* object,
                           fe::SEL_CallFuncN done);
// Sideways at 800 points a second (overshooting a little when moving right), a short
// wobble, then done.
fe::Sequence* RearrangeAction(GemNode* gem, const fe::Point& target, fe::Ref* object,
                              fe::SEL_CallFuncN done);
// Starts the burst frames over the gem now and returns the fade-out (18 frames long),
// then done. A frame rate of 0 or less is taken as 40.
fe::Sequence* DisappearAction(GemNode* gem, float framesPerSecond, fe::Ref* object,
                              fe::SEL_CallFuncN done);
fe::Sequence* DisappearAction(GemNode* gem, fe::Ref* object, fe::SEL_CallFuncN done);

// The same with a member function of the object's own class.
template <class T>
fe::Sequence* FlyAction(GemNode* gem, const fe::Point& target, T* object,
                        void (T::*afterLift)(fe::Node*), void (T::*afterFly)(fe::Node*)) {
    return FlyAction(gem, target, static_cast<fe::Ref*>(object),
                     static_cast<fe::SEL_CallFuncN>(afterLift),
                     static_cast<fe::SEL_CallFuncN>(afterFly));
}
template <class T>
fe::Sequence* InsertAction(GemNode* gem, const fe::Point& target, T* object,
                           void (T::*done)(fe::Node*)) {
    return InsertAction(gem, target, static_cast<fe::Ref*>(object),
                        static_cast<fe::SEL_CallFuncN>(done));
}
template <class T>
fe::Sequence* RearrangeAction(GemNode* gem, const fe::Point& target, T* object,
                              void (T::*done)(fe::Node*)) {
    return RearrangeAction(gem, target, static_cast<fe::Ref*>(object),
                           static_cast<fe::SEL_CallFuncN>(done));
}
template <class T>
fe::Sequence* DisappearAction(GemNode* gem, float framesPerSecond, T* object,
                              void (T::*done)(fe::Node*)) {
    return DisappearAction(gem, framesPerSecond, static_cast<fe::Ref*>(object),
                           static_cast<fe::SEL_CallFuncN>(done));
}
template <class T>
fe::Sequence* DisappearAction(GemNode* gem, T* object, void (T::*done)(fe::Node*)) {
    return DisappearAction(gem, static_cast<fe::Ref*>(object),
                           static_cast<fe::SEL_CallFuncN>(done));
}

/*
 * Turns a kind number into a newly constructed decoration. Meteor, PinWheel, Star and Sun have
 * protected constructors and befriend this function, which is why it can create them.
 */
#include "ReflectGarnish.h"

#include "BaseGarnish.h"
#include "Cloud.h"
#include "CloudLine.h"
#include "Kite.h"
#include "Meteor.h"
#include "PinWheel.h"
#include "Star.h"
#include "Sun.h"

BaseGarnish* ReflectGarnish(int kind) {
    switch (kind) {
        case BaseGarnish::kKindStill:
            return new BaseGarnish();
        case BaseGarnish::kKindKite:
            return new Kite();
        case BaseGarnish::kKindSun:
            return new Sun();
        case BaseGarnish::kKindCloud:
            return new Cloud();
        case BaseGarnish::kKindStar:
            return new Star();
        case BaseGarnish::kKindMeteor:
            return new Meteor();
        case BaseGarnish::kKindCloudLine:
            return new CloudLine();
        case BaseGarnish::kKindPinWheel:
            return new PinWheel();
        default:
            // Callers have to test for this before they initialise the decoration.
            return nullptr;
    }
}

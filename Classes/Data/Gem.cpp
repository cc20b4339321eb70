/*
 * Turns a map entry with x 3 and y 5 into a gem at column 5, row 3.
 */
#include "Gem.h"

#include "GameDataHelper.h"

Gem::Gem(const fe::ValueMap& dict)
    : _floor(IntValueForKey(dict, "floor")),
      _x(IntValueForKey(dict, "y")),
      _y(IntValueForKey(dict, "x")),
      _type(static_cast<GemType>(IntValueForKey(dict, "type"))) {}

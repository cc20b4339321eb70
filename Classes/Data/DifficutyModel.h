#pragma once
#include "ElementModel.h"

// A difficulty. Nothing builds one from data: the colouring reads the level's
// difficulty number directly.
class DifficutyModel : public ElementModel {};

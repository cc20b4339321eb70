#pragma once
#include "ElementModel.h"

// A play mode: a kind with no data of its own.
class PlayModeModel : public ElementModel {};

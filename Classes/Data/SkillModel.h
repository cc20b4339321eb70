#pragma once
#include "ElementModel.h"

// A skill: a kind with no data of its own.
class SkillModel : public ElementModel {};

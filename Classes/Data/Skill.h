/*
 * Holds a skill's level in memory, starting at 0.
 */
#pragma once
#include "UserElement.h"

class Skill : public UserElement {
public:
    int level() const { return _level; }
    void setLevel(int level) { _level = level; }

private:
    int _level = 0;
};

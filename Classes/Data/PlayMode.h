/*
 * Keeps a play mode's state in memory; it inherits the empty load and save of UserElement.
 */
#pragma once
#include "UserElement.h"

enum PlayModeState : int { PlayModeStateNone = 0 };

class PlayMode : public UserElement {
public:
    PlayModeState state() const { return _state; }
    void setState(PlayModeState state) { _state = state; }

private:
    PlayModeState _state = PlayModeStateNone;
};

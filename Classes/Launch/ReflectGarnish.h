#pragma once

class BaseGarnish;

// A new decoration of the kind number, not yet initialised (the caller owns its one
// reference), or nullptr for a kind the map does not know.
BaseGarnish* ReflectGarnish(int kind);

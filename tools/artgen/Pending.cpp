#include "Content.h"
namespace artgen {
void makeSounds(Content&) {}
}  // namespace artgen

#include "Content.h"
namespace artgen {
void makeParticles(Content&) {}
void makeSounds(Content&) {}
}  // namespace artgen

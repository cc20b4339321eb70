#include "Content.h"
namespace artgen {
void makeSettingsAndHelp(Content&) {}
void makeWheel(Content&) {}
void makeParticles(Content&) {}
void makeSounds(Content&) {}
}  // namespace artgen
namespace artgen {
Surface wheelPicture(int s, bool) {
    return newSurface(s, s);
}
}  // namespace artgen

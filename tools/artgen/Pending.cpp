#include "Content.h"
namespace artgen {
void makeMap(Content&) {}
void makeLevelButtons(Content&) {}
void makeSettingsAndHelp(Content&) {}
void makeWheel(Content&) {}
void makeParticles(Content&) {}
void makeSounds(Content&) {}
}  // namespace artgen

#include "Content.h"
namespace artgen {
void makeItems(Content&) {}
void makeMap(Content&) {}
void makeLevelButtons(Content&) {}
void makePopups(Content&) {}
void makeSettingsAndHelp(Content&) {}
void makeWheel(Content&) {}
void makeParticles(Content&) {}
void makeSounds(Content&) {}
void makeTexts(Content&) {}
void makeFonts(Content&) {}
void drawItemIcon(cairo_t*, int, double, double, double) {}
}  // namespace artgen

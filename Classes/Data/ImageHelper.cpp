/*
 * Builds picture paths by filling a number into a fixed pattern. The number is not checked, so an
 * index without artwork still gives a well-formed name.
 */
#include "ImageHelper.h"

#include <cstdio>

std::string ImageHelper::gameBackgroundImageName(int) {
    return "game/background/bg-1.pvr";
}

std::string ImageHelper::scoreStarImageName(int index, bool highlighted) {
    char name[48];
    // Index 2 gives "score-target2-highlight.png" when lit and "score-target2-normal.png" when
    // not.
    std::snprintf(name, sizeof name,
                  highlighted ? "score-target%d-highlight.png" : "score-target%d-normal.png",
                  index);
    return name;
}

std::string ImageHelper::giftBoxImageName(int boxType, bool opened) {
    char name[48];
    std::snprintf(name, sizeof name,
                  opened ? "launch/launch-level-box-o%d.png" : "launch/launch-level-box-l%d.png",
                  boxType);
    return name;
}

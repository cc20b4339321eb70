#include "ImageHelper.h"

std::string ImageHelper::gameBackgroundImageName(int) {
    return "game/background/bg-1.pvr";
}

#pragma once
#include <string>

class ImageHelper {
public:
    // Every background kind shares one picture for now.
    static std::string gameBackgroundImageName(int backgroundType);
    // The score panel's target star, index 1 to 3, lit or not.
    static std::string scoreStarImageName(int index, bool highlighted);
    // A level button's gift box of that kind, closed or opened.
    static std::string giftBoxImageName(int boxType, bool opened);
};

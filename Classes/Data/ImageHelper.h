#pragma once
#include <string>

class ImageHelper {
public:
    // Every background kind shares one picture for now.
    static std::string gameBackgroundImageName(int backgroundType);
};

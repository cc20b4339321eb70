#pragma once
#include "Sprite.h"

#include <string>

namespace fe {
class SpriteFrame;
class Texture2D;
}  // namespace fe

// A decoration of the level map: a picture that may animate itself. The kind number
// (from the decoration list) picks the class through ReflectGarnish; kind 1 is this
// still picture.
class BaseGarnish : public fe::Sprite {
public:
    static constexpr int kKindStill = 1;
    static constexpr int kKindKite = 2;
    static constexpr int kKindSun = 3;
    static constexpr int kKindCloud = 4;
    static constexpr int kKindStar = 5;
    static constexpr int kKindMeteor = 6;
    static constexpr int kKindCloudLine = 7;
    static constexpr int kKindPinWheel = 8;

    // An autoreleased decoration of the kind showing the picture, or nullptr (logged) for
    // an unknown kind or a missing picture.
    static BaseGarnish* createWithSpriteFrame(int kind, fe::SpriteFrame* frame);
    static BaseGarnish* createWithSpriteFrameName(int kind, const std::string& frameName);
    static BaseGarnish* create(int kind, const std::string& file);
    static BaseGarnish* createWithTexture(int kind, fe::Texture2D* texture);

    std::string getClassName() const override { return "BaseGarnish"; }

protected:
    BaseGarnish() = default;
    friend BaseGarnish* ReflectGarnish(int kind);
};

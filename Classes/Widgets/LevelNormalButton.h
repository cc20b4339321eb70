#pragma once
#include "BaseButton.h"
#include "RefPtr.h"
#include "Scale9Sprite.h"
#include "Sprite.h"

#include <string>

// A popup button that stretches to any width: a nine-slice back whose rounded ends keep
// their size, and a front picture (a word or an icon) kept in the middle.
class LevelNormalButton : public BaseButton {
public:
    // Returns an autoreleased button as large as the back frame, or nullptr (logged)
    // when a frame is missing.
    static LevelNormalButton* create(fe::SpriteFrame* back, fe::SpriteFrame* front);
    // The same from frames of the sprite-frame cache.
    static LevelNormalButton* createWithSpriteFrameNames(const std::string& back,
                                                         const std::string& front);
    bool initWithFrames(fe::SpriteFrame* back, fe::SpriteFrame* front);
    std::string getClassName() const override { return "LevelNormalButton"; }

    void setColor(const fe::Color3B& color) override;
    // The back stretches to the size; back and front stay centred on the button.
    void setContentSize(const fe::Size& size) override;

    fe::Scale9Sprite* getBack() const { return _back.get(); }
    fe::Sprite* getFront() const { return _front.get(); }

private:
    LevelNormalButton() = default;

    fe::RefPtr<fe::Scale9Sprite> _back;
    fe::RefPtr<fe::Sprite> _front;
};

#pragma once
#include "MenuItemImage.h"

#include <string>

namespace fe {
class FiniteTimeAction;
class SpriteFrame;
}  // namespace fe

// The game's menu button: a press squashes it and clicks, and it can pop in with a
// wobble. The two animations run on the button itself under fixed tags, so a new one
// replaces the one still running.
class BaseButton : public fe::MenuItemImage {
public:
    static constexpr int kAppearActionTag = 100;
    static constexpr int kSelectActionTag = 101;

    // Returns an autoreleased button showing the frame, or nullptr (logged) for no frame.
    static BaseButton* create(fe::SpriteFrame* normal);
    // The same from a frame of the sprite-frame cache.
    static BaseButton* createWithSpriteFrameName(const std::string& frameName);
    bool initWithFrame(fe::SpriteFrame* normal);
    std::string getClassName() const override { return "BaseButton"; }

    // A button put back on stage rests untinted, whatever it was doing when it left.
    void onEnter() override;
    // Pressed look, then the squash (when wanted) and the click.
    void selected() override;
    // The colour shows once on every image: the images do not also take it from the
    // button, so a grey tint of 128 looks 128, not darker.
    void setColor(const fe::Color3B& color) override;

    // Off: a press only clicks (for buttons that animate themselves).
    void setSelectAnimation(bool on) { _selectAnimation = on; }
    bool hasSelectAnimation() const { return _selectAnimation; }

    // Waits delay seconds at scale 0, grows in over 0.2 s, then wobbles for 7/15 s.
    virtual fe::FiniteTimeAction* appearAction(double delay);
    virtual void runAppearAction(double delay);
    // The squash of a press: 0.6 s, darkening to grey halfway and back.
    virtual fe::FiniteTimeAction* selectAction();
    virtual void runSelectedAction();

protected:
    BaseButton() = default;
    bool initButton();

private:
    bool _selectAnimation = true;
};

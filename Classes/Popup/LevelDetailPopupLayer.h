#pragma once
#include "LevelNormalButton.h"
#include "LevelPopupLayer.h"
#include "MenuItemImage.h"
#include "RefPtr.h"

#include <string>

// The popup the map opens before a level: it drops in from the top with a bounce and
// offers Play. Play with no lives left on a level not yet won asks the map for the offer
// of lives and stays beneath it; otherwise the panel flies off while the play screen's
// background opens from it, and the level starts.
class LevelDetailPopupLayer : public LevelPopupLayer {
public:
    // The step-by-step timings of the three animations, in seconds.
    static constexpr float kDropSeconds = 7.0f / 30;
    static constexpr float kBounceStepSeconds = 0.1f;
    static constexpr float kRiseSeconds = 0.2f;
    static constexpr float kOpenSeconds = 8.0f / 30;
    // The stencil's scale before and after the level's background opens.
    static constexpr float kStencilClosedScale = 80, kStencilOpenScale = 228;

    // Returns an autoreleased popup, or nullptr (logged) when its pictures are missing.
    static LevelDetailPopupLayer* create();
    bool init() override;
    std::string getClassName() const override { return "LevelDetailPopupLayer"; }

    void initContents() override;
    // Shows the popup in the map and drops the panel in; the buttons grow in after it.
    void showInLayer(fe::Node* map) override;
    // Flies the panel up and away, then takes the popup off the map.
    void removeFromLayer() override;

    virtual void enterActionDidFinished();
    virtual void exitActionDidFinished();
    virtual void runEnterGameAction();
    virtual void enterGameActionDidFinished();
    virtual void playSelect();
    virtual void shareSelect();

    LevelNormalButton* playButton() const { return _playButton.get(); }
    fe::MenuItemImage* shareButton() const { return _shareButton.get(); }

private:
    LevelDetailPopupLayer() = default;
    // Where the content layer waits above the screen, at its present x.
    fe::Point aboveScreen() const;

    fe::RefPtr<LevelNormalButton> _playButton;
    fe::RefPtr<fe::MenuItemImage> _shareButton;
};

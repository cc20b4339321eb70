#pragma once
#include "LabelTTF.h"
#include "LevelNormalButton.h"
#include "LevelPopupLayer.h"
#include "MenuItemImage.h"
#include "RefPtr.h"
#include "Sprite.h"

#include <string>

// The popup the map shows after a level, won or lost. It rises from the bottom while the
// play screen's background closes in behind it; a won level's score counts up and its
// stars light one by one with a small shake of the panel; a lost level shows why. Next
// (after a win below the last level) and Retry play the exit first and then hand over
// to the map; Close only leaves. A tap outside the panel never closes it.
class LevelWinPopupLayer : public LevelPopupLayer {
public:
    // Next is offered only below this level, the last one.
    static constexpr int kLastLevel = 400;
    // When, after the show, each button grows in and the score starts counting.
    static constexpr double kNextAppearDelay = 0.6, kRetryAppearDelay = 0.7;
    static constexpr double kCloseAppearDelay = 0.8;
    static constexpr float kScoreDelay = 0.9f;
    // The time between two stars lighting, and from a star to its shake.
    static constexpr float kStarInterval = 0.4f;
    static constexpr float kShakeDelay = 4.0f / 30;
    // The popup's own delayed start of the count runs under this tag.
    static constexpr int kScoreStartActionTag = 1;
    // A star's wait for its turn to light runs under this tag.
    static constexpr int kStarTurnActionTag = 2;

    // Returns an autoreleased popup, or nullptr (logged) when its pictures are missing.
    static LevelWinPopupLayer* create();
    bool init() override;
    std::string getClassName() const override { return "LevelWinPopupLayer"; }

    void initContents() override;
    // The level popup's view of the record, then the won or the lost layout.
    void setLevelRecord(LevelRecord* record) override;
    // Shows the popup in the map with its rise, the buttons growing in and the count-up.
    // Every show starts clean: plain stars, score 0, no choice pending.
    void showInLayer(fe::Node* map) override;
    // Drops the panel away, takes the popup off the map, then runs the pending choice.
    // The count and the stars still to light end where they are: the show is over.
    void removeFromLayer() override;
    // Outside taps do nothing here: the result is left only through its buttons.
    void onTouchEnded(fe::Touch* touch) override;

    virtual void exitActionChangeLayerCallback();
    virtual void runScoreActionCallback();
    virtual void scoreActionDidFinished();
    virtual void enterActionDidFinished();
    virtual void exitActionDidFinished();
    virtual void nextSelect();
    virtual void retrySelect();
    virtual void nextCallback();
    virtual void retryCallback();
    virtual void shareSelect();

    LevelNormalButton* nextButton() const { return _nextButton.get(); }
    LevelNormalButton* retryButton() const { return _retryButton.get(); }
    fe::MenuItemImage* shareButton() const { return _shareButton.get(); }
    fe::Sprite* failureBackground() const { return _failureBackground.get(); }
    fe::LabelTTF* reasonLabel() const { return _reasonLabel.get(); }
    // Whether Next or Retry waits for the exit to end.
    bool hasPendingChoice() const { return _pendingChoice != nullptr; }

private:
    using Choice = void (LevelWinPopupLayer::*)();

    LevelWinPopupLayer() = default;
    void showWonLayout(bool won);
    // Where the content layer waits below the screen, at its present x.
    fe::Point belowScreen() const;

    Choice _pendingChoice = nullptr;
    fe::RefPtr<LevelNormalButton> _nextButton;
    fe::RefPtr<LevelNormalButton> _retryButton;
    fe::RefPtr<fe::MenuItemImage> _shareButton;
    fe::RefPtr<fe::Sprite> _failureBackground;
    fe::RefPtr<fe::LabelTTF> _reasonLabel;
};

#pragma once
#include "BasePopupLayer.h"
#include "ClippingNode.h"
#include "HighScoreLabel.h"
#include "LevelLabel.h"
#include "LevelRecord.h"
#include "MenuItemImage.h"
#include "PopupStarLayer.h"
#include "RefPtr.h"
#include "Sprite.h"

#include <array>
#include <string>

class LaunchLayer;

// What both level popups show: the level's number, a high score and three stars, and a
// hidden copy of the play screen's background that a growing or shrinking stencil
// reveals while the game changes between the map and a level.
class LevelPopupLayer : public BasePopupLayer {
public:
    static constexpr int kStarCount = 3;
    // Between the dim backdrop (-2) and the content layer.
    static constexpr int kMaskZOrder = -1;

    bool init() override;
    std::string getClassName() const override { return "LevelPopupLayer"; }

    // The backdrop, then the hidden mask around the level's background.
    void initBackground() override;
    // The panel, then the star frame, the heading, the high score and the stars.
    void initContents() override;

    // Shows the record's level, score, background and stars; the popup keeps the record.
    // nullptr is refused (logged) and the shown record stays.
    virtual void setLevelRecord(LevelRecord* record);
    // The map that shows the popup and hears its choices; not owned.
    virtual void setLaunchLayer(LaunchLayer* map) { _map = map; }
    // Where star index 0 to 2 stands in the content layer; (0, 0) for any other index.
    virtual fe::Point starPosition(int index);

    LevelRecord* levelRecord() const { return _record.get(); }
    LaunchLayer* launchLayer() const { return _map; }
    fe::Sprite* levelBackground() const { return _levelBackground.get(); }
    fe::ClippingNode* mask() const { return _mask.get(); }
    fe::Sprite* stencil() const { return _stencil.get(); }
    LevelLabel* levelLabel() const { return _levelLabel.get(); }
    HighScoreLabel* highScoreLabel() const { return _highScoreLabel.get(); }
    // Star index 0 to 2 (number 1 to 3), nullptr for another index.
    PopupStarLayer* star(int index) const;
    fe::Sprite* starBack() const { return _starBack.get(); }
    fe::Sprite* starFront() const { return _starFront.get(); }

protected:
    LevelPopupLayer() = default;
    ~LevelPopupLayer() override;

    // The share text of a score, with the deployment's share link ("share_link") after
    // it when one is configured.
    static std::string shareText(int score);
    // Hands the shown record's score to the host's share dialog.
    void shareRecord();
    // The share button both level popups build and keep hidden, calling back into the
    // popup; nullptr (logged) when its frames are missing.
    fe::MenuItemImage* createShareButton(fe::MenuItem::Callback callback);

private:
    fe::RefPtr<LevelRecord> _record;
    LaunchLayer* _map = nullptr;  // not owned: the map owns the popup
    fe::RefPtr<fe::Sprite> _levelBackground;
    fe::RefPtr<fe::ClippingNode> _mask;
    fe::RefPtr<fe::Sprite> _stencil;
    fe::RefPtr<LevelLabel> _levelLabel;
    fe::RefPtr<HighScoreLabel> _highScoreLabel;
    std::array<fe::RefPtr<PopupStarLayer>, kStarCount> _stars;
    fe::RefPtr<fe::Sprite> _starBack;
    fe::RefPtr<fe::Sprite> _starFront;
};

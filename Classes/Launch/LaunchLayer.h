#pragma once
#include "ActionInterval.h"
#include "CallFunc.h"
#include "Layer.h"
#include "LevelRecord.h"
#include "LevelSprite.h"
#include "RefPtr.h"
#include "RefVector.h"
#include "SettingLayerDelegate.h"
#include "Sprite.h"

class BaseGarnish;
class CloudGenerator;
class LevelDetailPopupLayer;
class LevelRecord;
class LevelWinPopupLayer;
class LifeSprite;
class SettingLayer;

// The level map, the game's home screen: a tall picture of 400 level buttons that scrolls
// with inertia and bounces back at its ends, opens a level's popup on a tap, shows the lives
// and the corner menu, and after a level shows its result and unlocks the next one. Built
// once by the game scene and kept for the run.
class LaunchLayer : public fe::Layer, public SettingLayerDelegate {
public:
    // All of the map's scroll animations carry this tag, so any new scroll cancels them.
    static constexpr int kScrollActionTag = 123;
    // The far picture moves at this share of the near one's speed.
    static constexpr float kParallax = 0.52f;
    static constexpr float kBackgroundScale = 0.7f;
    static constexpr float kContentScale = 0.65f;
    // The near picture's unscaled height: 19 racks of 2210 points, less the top's overlap.
    static constexpr float kContentHeight = 100 + 19 * 2210 - 900;
    // A press turns into a drag when the finger moves further than this in one step.
    static constexpr float kPressSlop = 4;
    static constexpr float kInertiaDecay = 0.95f;
    // Bounce-back speed, points a second.
    static constexpr float kBounceSpeed = 300;

    // Returns an autoreleased, fully built map, or nullptr when building fails.
    static LaunchLayer* create();
    bool init() override;
    std::string getClassName() const override { return "LaunchLayer"; }

    void popupLevelDetail(LevelRecord* record);
    void popupLevelRecord(LevelRecord* record);
    void next(LevelRecord* record);
    void retry(LevelRecord* record);
    void reloadLevel(LevelRecord* record);
    void popupBuyLife();
    LevelSprite* findLevelSprite(int levelNumber) const;

    void scrollLayer(fe::Point delta);
    void scrollLayer(fe::Point delta, bool animated);
    void scrollLayer(fe::Point delta, bool animated, fe::Ref* target, fe::SEL_CallFunc callback);

    void setSelectLevel(LevelSprite* button);
    void setUserCurrentLevel(LevelSprite* button);
    void runScaleAction();
    void enterActionDidFinished();
    void runUnlockAction(LevelRecord* record);
    void unlockActionDidStart();
    void unlockActionDidFinish();
    void deaccelerateScrolling(float dt);
    void relocateLayer();
    void relocateGarnishes();

    // SettingLayerDelegate
    void btnHelpSelected() override;
    void btnExitSelected() override;

    bool onTouchBegan(fe::Touch* touch) override;
    void onTouchMoved(fe::Touch* touch) override;
    void onTouchEnded(fe::Touch* touch) override;
    void onTouchCancelled(fe::Touch* touch) override;
    void keyBackClicked() override {}
    void update(float dt) override;
    // A finger held when the map leaves the stage never reports its end here.
    void onExit() override;

    // What the map shows, for the screens around it and for tests.
    bool isEntered() const { return _entered; }
    int pressMode() const { return _pressMode; }
    fe::Node* backgroundLayer() const { return _backgroundLayer.get(); }
    fe::Node* contentLayer() const { return _contentLayer.get(); }
    const fe::Point& scrollOffset() const { return _scrollOffset; }
    const fe::Point& velocity() const { return _velocity; }
    const fe::Rect& scrollBounds() const { return _scrollBounds; }
    const fe::RefVector<LevelSprite>& levelSprites() const { return _levelSprites; }
    LevelSprite* selectedLevel() const { return _selectedLevel.get(); }
    LevelSprite* currentLevel() const { return _currentLevel.get(); }
    bool isUnlockPending() const { return _unlockPending; }
    BaseGarnish* sun() const { return _sun.get(); }
    BaseGarnish* skyDecoration() const { return _skyDecoration.get(); }
    const fe::RefVector<BaseGarnish>& garnishes() const { return _garnishes; }
    const fe::RefVector<CloudGenerator>& cloudGenerators() const { return _cloudGenerators; }
    SettingLayer* settingLayer() const { return _settingLayer.get(); }
    LevelDetailPopupLayer* levelDetailPopup() const { return _levelDetailPopup.get(); }
    LevelWinPopupLayer* levelWinPopup() const { return _levelWinPopup.get(); }
    LifeSprite* lifeSprite() const { return _lifeSprite.get(); }

protected:
    LaunchLayer() = default;
    ~LaunchLayer() override;

private:
    void initBackgroud();
    void initContentLayer();
    void initForeground() {}
    void initPopups();
    void loadGarnish();
    void loadClouds();
    void loadLevels();
    // The player's record of a level, or nullptr when the level list has no such level.
    static LevelRecord* levelRecord(int levelNumber);
    // The screen y of a point of the near picture.
    float screenYOfContent(fe::Point p) const;
    // The map follows one finger; a touch it will hear no more of is dropped here.
    bool isHeldTouch(const fe::Touch* touch) const;
    void forgetTouch();

    bool _entered = false;
    int _pressMode = 1;
    fe::RefPtr<fe::Node> _backgroundLayer;
    fe::RefPtr<fe::Node> _contentLayer;
    fe::RefPtr<BaseGarnish> _sun;
    fe::RefPtr<BaseGarnish> _skyDecoration;
    fe::RefPtr<fe::Sprite> _topCloud;
    fe::RefVector<LevelSprite> _levelSprites;
    fe::RefVector<BaseGarnish> _garnishes;
    fe::RefVector<CloudGenerator> _cloudGenerators;
    fe::RefPtr<SettingLayer> _settingLayer;
    fe::Rect _scrollBounds;
    fe::Point _scrollOffset;
    bool _touching = false;
    int _touchId = 0;  // the finger the map follows while touching
    fe::Point _lastTouch;
    bool _moved = false;
    fe::Point _velocity;
    fe::RefPtr<LevelSprite> _selectedLevel;
    fe::RefPtr<LevelSprite> _currentLevel;
    bool _unlockPending = false;
    fe::RefPtr<LevelRecord> _unlockRecord;
    fe::RefPtr<LevelDetailPopupLayer> _levelDetailPopup;
    fe::RefPtr<LevelWinPopupLayer> _levelWinPopup;
    fe::RefPtr<LifeSprite> _lifeSprite;
};

// A move of the given length towards the target, easing out, tagged as a map scroll.
fe::ActionInterval* ScrollAction(fe::Point target, double duration);

// The button of the list under p (in the buttons' parent's space): its box holds p and its
// gift-box picture is not transparent there. Entries that are not buttons are logged and
// skipped. nullptr when none qualifies.
LevelSprite* LevelSpriteContainingPoint(fe::Ref* entry, fe::Point p);
template <typename T>
LevelSprite* FindLevelSpritesContainPoint(fe::Point p, const fe::RefVector<T>& list) {
    for (T* entry : list)
        if (LevelSprite* button = LevelSpriteContainingPoint(entry, p)) return button;
    return nullptr;
}

// Whether the picture file is not transparent at q (points from its lower left corner).
// Each file is decoded once and its alpha kept for the rest of the run; a point on or past
// the picture's edge, or a file that cannot be read, is transparent.
bool GetPixelAlphaAtPoint(const char* imageFile, fe::Point q);
// How many picture files the test above has decoded so far.
size_t PixelAlphaDecodeCount();

#pragma once
#include "CallFunc.h"
#include "Layer.h"
#include "SettingLayerDelegate.h"

class LevelRecord;
class LevelSprite;

// The level map, the game's home screen: a tall picture of 400 level buttons that scrolls
// with inertia and bounces back at its ends, opens a level's popup on a tap, shows the lives
// and the corner menu, and after a level shows its result and unlocks the next one. Built
// once by the game scene and kept for the run.
class LaunchLayer : public fe::Layer, public SettingLayerDelegate {
public:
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

    // SettingLayerDelegate
    void btnHelpSelected() override;
    void btnExitSelected() override;

protected:
    LaunchLayer() = default;
    ~LaunchLayer() override;
};

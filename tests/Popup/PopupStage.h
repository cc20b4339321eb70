#pragma once
// Shared by the popup tests: the widget tests' stage (a running scene on the game's own
// resources with the popup sheet loaded, a settings store in memory, silent audio that
// notes what played, a stopped clock that virtual frames move), with a plain layer to
// show popups in; the game scene and the deployment settings are dropped after each case.
#include "../Widgets/WidgetStage.h"
#include "DeploymentSettings.h"
#include "GameScene.h"
#include "Layer.h"

namespace popuptest {

inline constexpr float kWidth = 640;
inline constexpr float kHeight = 1136;

class PopupStage : public widgettest::WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        host = fe::Layer::create();
        scene->addChild(host);
        run(0);
    }
    void TearDown() override {
        GameScene::purgeSingleton();
        WidgetStage::TearDown();
        fe::DeploymentSettings::getInstance().reset();
    }

    // A finger down on a world point and lifted there.
    static void tap(fe::Point p) {
        press(p);
        lift(p);
    }

    // What the popups are shown in: a plain layer standing for the screen beneath.
    fe::Layer* host = nullptr;
};

}  // namespace popuptest

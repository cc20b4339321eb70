#pragma once
// Shared by the popup tests: the widget tests' stage (a running scene on the game's own
// resources with the popup sheet loaded, a settings store in memory, silent audio that
// notes what played, a stopped clock that virtual frames move), with a plain layer to
// show popups in; the game scene and the deployment settings are dropped after each case.
#include "../Widgets/WidgetStage.h"
#include "DeploymentSettings.h"
#include "ElementModelProvider.h"
#include "ElementType.h"
#include "GameDataHelper.h"
#include "GameScene.h"
#include "HostBridge.h"
#include "Layer.h"
#include "LevelRecord.h"
#include "RefPtr.h"
#include "UserElementProvider.h"

#include <map>

namespace popuptest {

inline constexpr float kWidth = 640;
inline constexpr float kHeight = 1136;

class PopupStage : public widgettest::WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        host = fe::Layer::create();
        scene->addChild(host);
        fe::HostBridge::getInstance().setTransport(
            [this](const std::string& name, const fe::HostBridge::Params& params) {
                hostMessages.push_back({name, params});
            });
        run(0);
    }
    void TearDown() override {
        GameScene::purgeSingleton();
        WidgetStage::TearDown();
        fe::HostBridge::getInstance().setTransport(nullptr);
        fe::DeploymentSettings::getInstance().reset();
        GameDataHelper::defaultHelper()->purgeLevelList();
    }

    // A result or best record of a shipped level, held by the test.
    static fe::RefPtr<LevelRecord> record(int level, int stars, int score, bool won) {
        fe::RefPtr<LevelRecord> r(static_cast<LevelRecord*>(
            UserElementProvider::createUserElement(level, ElementTypeLevel)));
        if (!r) return r;
        r->release();  // the handle keeps the factory's one reference
        r->setStar(stars);
        r->setScore(score);
        r->setIsChallenged(won);
        return r;
    }

    struct HostMessage {
        std::string name;
        fe::HostBridge::Params params;
    };
    std::vector<HostMessage> hostMessages;

    // A finger down on a world point and lifted there.
    static void tap(fe::Point p) {
        press(p);
        lift(p);
    }

    // What the popups are shown in: a plain layer standing for the screen beneath.
    fe::Layer* host = nullptr;
};

}  // namespace popuptest

// What a dump says about a node's tint and whether a layer takes a touch now.
#include "Director.h"
#include "LabelTTF.h"
#include "Layer.h"
#include "LayerColor.h"
#include "Menu.h"
#include "MenuItemLabel.h"
#include "Scene.h"
#include "SceneDump.h"
#include "Sprite.h"
#include "Texture2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using nlohmann::json;

// Resets the shared Director after each test, so a scene left running by one test, or by an
// assertion that ended it early, does not reach the next.
class SceneDump : public ::testing::Test {
protected:
    void TearDown() override { fe::Director::getInstance().reset(); }
};

TEST_F(SceneDump, AMenuTakesTouchesOnlyWhileOnStageEnabledAndShown) {
    struct Case {
        const char* what;
        // Applied once the scene is running, so each case checks that the dump reports the present
        // state and not the one at creation.
        std::function<void(fe::Node* holder, fe::Menu* menu)> change;
        bool touch;
    };
    // The first case is the control: an untouched menu takes touches. Each other case changes one
    // thing, so a failure names the condition that was missed. The hidden parent shows that
    // visibility is judged along the ancestors, since the menu's own flag is still on there.
    const std::vector<Case> cases = {
        {"as made", [](fe::Node*, fe::Menu*) {}, true},
        {"disabled", [](fe::Node*, fe::Menu* m) { m->setEnabled(false); }, false},
        {"hidden", [](fe::Node*, fe::Menu* m) { m->setVisible(false); }, false},
        {"under a hidden parent", [](fe::Node* h, fe::Menu*) { h->setVisible(false); }, false},
        {"touch off", [](fe::Node*, fe::Menu* m) { m->setTouchEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        fe::Scene* scene = fe::Scene::create();
        fe::Node* holder = fe::Node::create();
        auto* menu = fe::Menu::create({fe::MenuItemLabel::create(
            fe::LabelTTF::create("Play", "Arial", 30), [](fe::Ref*) {})});
        holder->addChild(menu);
        scene->addChild(holder);
        fe::Director::getInstance().runWithScene(scene);
        c.change(holder, menu);
        json tree = fe::dumpSceneTree(scene);
        // The path is scene, then holder, then menu, each the first child of the one before.
        EXPECT_EQ(tree["children"][0]["children"][0]["touch"], c.touch) << c.what;
        EXPECT_FALSE(tree["children"][0].contains("touch")) << "a plain node is no layer";
        // The Director is shared, so each case must clear it before the next one runs a new scene.
        fe::Director::getInstance().reset();
    }
}

TEST_F(SceneDump, ALayerOffStageTakesNoTouchAndEveryNodeSaysItsDrawnColour) {
    auto* layer = fe::Layer::create();
    // Switched on before the layer has a scene. The same setting gives false in the dump below and
    // true once the scene runs.
    layer->setTouchEnabled(true);
    EXPECT_EQ(fe::dumpSceneTree(layer)["touch"], false);  // not on stage: no handler

    fe::Scene* scene = fe::Scene::create();
    auto* ground = fe::LayerColor::create(fe::Color4B(10, 20, 30, 255));
    // Four bytes of 255 make one opaque white RGBA pixel. The sprite gets no tint of its own, so
    // the grey expected below can come only from the parent.
    auto* gem = fe::Sprite::createWithTexture(
        fe::Texture2D::createWithPixels(1, 1, std::vector<unsigned char>(4, 255), "gem"));
    // A tinted parent that passes its tint on greys the gem as drawn.
    auto* tray = fe::Node::create();
    tray->setCascadeColorEnabled(true);
    tray->setColor(fe::Color3B{128, 128, 128});
    tray->addChild(gem);
    scene->addChild(ground);
    scene->addChild(tray);
    scene->addChild(layer);
    fe::Director::getInstance().runWithScene(scene);
    json tree = fe::dumpSceneTree(scene);
    // The dump gives red, green and blue; the alpha of 255 is not part of the array.
    EXPECT_EQ(tree["children"][0]["color"], json::array({10, 20, 30}));
    // White times the tray's tint: 255 * 128 / 255 = 128 in each channel. A dump of the gem's own
    // colour would give 255.
    EXPECT_EQ(tree["children"][1]["children"][0]["color"], json::array({128, 128, 128}));
    EXPECT_EQ(tree["children"][2]["touch"], true);
}

}  // namespace

// The desktop program: the game in a window, or driven by a script (headless or in a
// window to watch). Exit status: 0, 1 when no display or the launch failed, 2 for a bad
// command line or script.
#include "AppDelegate.h"
#include "Application.h"
#include "DemoLayer.h"
#include "DeviceLanguage.h"
#include "LaunchOptions.h"
#include "Log.h"
#include "Scene.h"

int main(int argc, char** argv) {
    fe::applyLanguageArgument(argc, argv);
    fe::LaunchOptions options;
    std::string error;
    if (!fe::LaunchOptions::parse(argc, argv, options, error)) {
        fe::log("fondelia: %s", error.c_str());
        fe::log(
            "usage: fondelia [--headless] [--script FILE] [--events OUT] [--seed N] "
            "[--data-dir DIR] [--start-time EPOCH] [--screenshot-dir DIR] [--resources DIR] "
            "[--window WxH] [--language CODE] [--set KEY=VALUE]...");
        return 2;
    }
    // Until the game scene takes over, the demo is what the launch shows.
    AppDelegate::setFirstSceneFactory([]() -> fe::Scene* {
        fe::Scene* scene = fe::Scene::create();
        DemoLayer* layer = DemoLayer::create();
        if (!scene || !layer) return nullptr;
        scene->addChild(layer);
        return scene;
    });
    AppDelegate game;
    fe::Application app(game, options);
    return app.run();
}

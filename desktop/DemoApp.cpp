/*
 * Builds the demo scene at launch, then stops and restarts the director's animation and the sound
 * together as the program leaves and regains the foreground.
 */
#include "DemoApp.h"

#include "AudioEngine.h"
#include "DemoLayer.h"
#include "Director.h"
#include "FileUtils.h"
#include "Scene.h"

using namespace fe;

bool DemoApp::applicationDidFinishLaunching() {
    // Set before the layer is created, because DemoLayer::init already asks for its atlas, images
    // and particles by relative name.
    FileUtils::getInstance()->setSearchPaths({"res/g", "res"});
    Scene* scene = Scene::create();
    DemoLayer* layer = DemoLayer::create();
    if (!scene || !layer) return false;
    scene->addChild(layer);
    Director::getInstance().runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
    AudioEngine::getInstance().pauseBackgroundMusic();
    AudioEngine::getInstance().pauseAllEffects();
}

void DemoApp::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
    AudioEngine::getInstance().resumeBackgroundMusic();
    AudioEngine::getInstance().resumeAllEffects();
}

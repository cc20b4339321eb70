// The play controller is being built; until then it is a bare layer whose operations do
// nothing, so the screens around it can be built and linked against its interface.
#include "GamePlayLayer.h"

#include "GameScoreLayer.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "ItemModel.h"
#include "LevelModel.h"
#include "Sprite.h"

GamePlayLayer* GamePlayLayer::create() {
    auto* layer = new GamePlayLayer();
    if (layer->init()) return fe::autoreleased(layer);
    layer->release();
    return nullptr;
}

GamePlayLayer::~GamePlayLayer() = default;

bool GamePlayLayer::init() {
    return fe::Layer::init();
}

void GamePlayLayer::setLevelModel(LevelModel* level) {
    _level = level;
}

void GamePlayLayer::start() {}
void GamePlayLayer::clear() {}
void GamePlayLayer::gameWin() {}
void GamePlayLayer::gameLose() {}
void GamePlayLayer::gameStartAnimationDidFinished() {}
void GamePlayLayer::hideToosDidFinished() {}
void GamePlayLayer::transparentGems() {}
void GamePlayLayer::toolEffectDidFinished() {}
void GamePlayLayer::reshowToolsLayer() {}
void GamePlayLayer::gameReadyOver() {}
void GamePlayLayer::collectGemNode(GemNode*) {}
void GamePlayLayer::clearupGems(int, fe::Point) {}
void GamePlayLayer::checkGameWin() {}
void GamePlayLayer::checkGameLose() {}
void GamePlayLayer::showToolbox() {}
void GamePlayLayer::useItem(ItemModel*) {}
void GamePlayLayer::buyItem(ItemModel*) {}
void GamePlayLayer::reloadItem(ItemModel*) {}
void GamePlayLayer::playon() {}
void GamePlayLayer::giveup() {}
void GamePlayLayer::btnHelpSelected() {}
void GamePlayLayer::btnExitSelected() {}
void GamePlayLayer::keyBackClicked() {}

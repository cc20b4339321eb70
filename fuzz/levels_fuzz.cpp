// A level list and a level's map, through the board: built, coloured and dropped in, then
// every booster's taking (three of a colour, a colour's gems, the shuffle) and every gem
// picked until the board is empty.
#include "AutoreleasePool.h"
#include "Clock.h"
#include "Director.h"
#include "ElementModelProvider.h"
#include "FuzzSupport.h"
#include "GameDataHelper.h"
#include "GemsLayer.h"
#include "LevelModel.h"
#include "Random.h"
#include "Scene.h"
#include "UserDefault.h"

#include <memory>

namespace {

void stage() {
    fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
    fe::Clock::set(1'700'000'000);
    fe::Director& d = fe::Director::getInstance();
    d.reset();
    d.setFrameSize(640, 1136);
    d.setDesignResolutionSize(640, 1136);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    stage();
    const std::string_view all = fuzz::text(data, size);
    fuzz::writeScratch("level_list.plist", fuzz::part(all, 0));
    fuzz::writeScratch("levels/level_1.plist", fuzz::part(all, 1));
    fe::FileUtils* files = fe::FileUtils::getInstance();
    files->setResourceRoot(FE_SOURCE_DIR "/Resources");
    files->setSearchPaths({fuzz::scratch(), "res/g", "res"});
    files->purgeCachedEntries();
    GameDataHelper::defaultHelper()->purgeLevelList();
    fe::seedRandom(size);

    fe::Scene* scene = fe::Scene::create();
    fe::Director::getInstance().runWithScene(scene);
    GemsLayer* board = GemsLayer::create();
    scene->addChild(board);
    auto* level =
        dynamic_cast<LevelModel*>(ElementModelProvider::createElementMode(1, ElementTypeLevel));
    if (level) {
        board->setLevelInfo(level);
        board->generateGemTree();
        board->runStartAnimation();
        board->skipStartAnimation();
        board->getThreeGemsAndClear(true);
        if (!board->visibleNodes().empty()) {
            const int colour = board->visibleNodes().at(0)->getGemColor();
            board->getSpecialGemsAndClear(1, colour, true);
        }
        board->rearrangeAllGems();
        // The drop-in's three seconds run undrawn, as a headless run does, in tenths of a
        // second (the actions end where they would at sixty frames); one drawn frame still
        // takes the board through the renderer.
        fe::Director& director = fe::Director::getInstance();
        director.setDrawingFrames(false);
        director.setAnimationInterval(0.1);
        director.step(3.0);
        director.drawScene();
        // Every pick uncovers what lay under it, so picking the uncovered gems empties it.
        for (int guard = 0; !board->visibleNodes().empty() && guard < 100000; ++guard)
            board->removeNode(board->visibleNodes().at(0));
        GemTree* tree = board->getGemTree();
        fuzz::require(!tree || tree->getGemCount() == 0,
                      "picking the uncovered gems empties the board");
        level->release();
    }
    board->removeFromParent();
    fe::Director::getInstance().reset();
    fe::AutoreleasePool::current().drain();
    return 0;
}

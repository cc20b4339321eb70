#pragma once
// Shared by the board tests: a board on stage over the small maps of fixtures/board, a
// play screen stand-in that notes what the board tells it, silent audio that notes the
// sounds, and a fresh settings store.
#include "AudioEngine.h"
#include "BoardStage.h"
#include "ElementModelProvider.h"
#include "GameData.h"
#include "GameDataHelper.h"
#include "GemsLayer.h"
#include "RecordingOwner.h"
#include "SilentAudioBackend.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <memory>
#include <string>
#include <vector>

namespace gemtest {

using TestOwner = RecordingOwner;

class BoardTest : public BoardStage {
protected:
    void SetUp() override {
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        BoardStage::SetUp();
        fe::FileUtils::getInstance()->setSearchPaths(
            {std::string(FE_TEST_DIR) + "/fixtures/board", "res/g", "res"});
        GameDataHelper::defaultHelper()->purgeLevelList();
        auto backend = std::make_unique<fe::SilentAudioBackend>();
        audio = backend.get();
        fe::AudioEngine::getInstance().setBackend(std::move(backend));
        board = GemsLayer::create();
        board->setGameLayer(&owner);
        scene->addChild(board);
        board->setTouchEnabled(true);
    }
    void TearDown() override {
        board = nullptr;
        BoardStage::TearDown();
        fe::AudioEngine::getInstance().setBackend(nullptr);
        GameDataHelper::defaultHelper()->purgeLevelList();
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
    }

    // The level of the fixture list, its gems built and coloured (not yet dropped).
    void play(int levelEid) {
        auto* model = ElementModelProvider::createElementMode(levelEid, ElementTypeLevel);
        board->setLevelInfo(dynamic_cast<LevelModel*>(model));
        model->release();
        board->generateGemTree();
    }
    // ... and dropped in at once.
    void playReady(int levelEid) {
        play(levelEid);
        board->runStartAnimation();
        board->skipStartAnimation();
    }

    GemNode* gemAt(int floor, int x, int y) const {
        for (GemNode* gem : board->getGemTree()->getGemsArray(floor))
            if (gem->getGemX() == x && gem->getGemY() == y) return gem;
        return nullptr;
    }
    static fe::Point centre(const GemNode* gem) {
        const fe::Rect box = gem->getBoundingBox();
        return fe::Point(box.getMidX(), box.getMidY());
    }

    fe::TouchDispatcher& touches() { return *fe::Director::getInstance().getTouchDispatcher(); }
    void tap(fe::Point p) {
        touches().handleTouchBegan(1, p);
        touches().handleTouchEnded(1, p);
    }
    size_t sounds(const std::string& path) const {
        size_t n = 0;
        for (auto& e : audio->events()) n += e.op == "playEffect" && e.path == path;
        return n;
    }

    TestOwner owner;
    fe::RefPtr<GemsLayer> board;
    fe::SilentAudioBackend* audio = nullptr;
};

}  // namespace gemtest

#pragma once
// Shared by the booster tests: a real board (the nine-gem and six-gem maps of
// fixtures/board) and a real tray on the headless stage, the toolbox and the effects
// reaching them, and a play screen stand-in that wires a booster tap to its effect the way
// the play screen does (toolbox and board touch off, the effect on top, both back on at
// the completion) and notes what it was told.
#include "../GamePlay/GemTestSupport.h"
#include "../GamePlay/PlayStageSupport.h"
#include "ArtileryEffectLayer.h"
#include "ElementModelProvider.h"
#include "GameDataHelper.h"
#include "GamePlayLayer.h"
#include "GameScene.h"
#include "GameScoreLayer.h"
#include "GameToolsLayer.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "ItemModel.h"
#include "LaserGunEffectLayer.h"
#include "LevelModel.h"
#include "Resource.h"
#include "Sprite.h"
#include "SunFlowerEffectLayer.h"
#include "TouchDispatcher.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace toolstest {

// The real booster classes, reaching a staged board and tray instead of the play
// screen's own.
template <class Base>
class Staged : public Base {
public:
    static Staged* create(GemsLayer* board, GemsPoolLayer* tray) {
        return Staged::template make<Staged>(board, tray);
    }

protected:
    template <class Self>
    static Self* make(GemsLayer* board, GemsPoolLayer* tray) {
        auto* staged = new Self();
        staged->_board = board;
        staged->_tray = tray;
        if (staged->init()) return fe::autoreleased(staged);
        staged->release();
        return nullptr;
    }
    GemsLayer* gemsLayer() const override { return _board; }
    GemsPoolLayer* gemsPoolLayer() const override { return _tray; }

    GemsLayer* _board = nullptr;
    GemsPoolLayer* _tray = nullptr;
};

// Effects also dim the board and the tray as the play screen's see-through mode does.
template <class Effect>
class StagedEffect : public Staged<Effect> {
public:
    static StagedEffect* create(GemsLayer* board, GemsPoolLayer* tray) {
        return Staged<Effect>::template make<StagedEffect>(board, tray);
    }
    int seeThroughCalls = 0;

protected:
    void transparentGems() override {
        ++seeThroughCalls;
        this->_board->setTransparentMode(true);
        this->_tray->setTransparentMode(true);
    }
};

using StagedToolbox = Staged<GameToolsLayer>;

// Stands in for the play screen until its booster flow is in: a real GamePlayLayer whose
// reports from the toolbox, board and tray are handled here.
class WatchedPlayLayer : public GamePlayLayer {
public:
    static WatchedPlayLayer* create() {
        auto* layer = new WatchedPlayLayer();
        if (layer->init()) return fe::autoreleased(layer);
        layer->release();
        return nullptr;
    }

    // A bare layer: the staged board, tray and toolbox below stand in for the screen's own,
    // and the reports the boosters do not care about are heard and dropped.
    bool init() override { return fe::Layer::init(); }
    void gameReadyOver() override {}
    void clearupGems(int, fe::Point) override {}
    void reloadItem(ItemModel*) override {}
    void playon() override {}
    void giveup() override {}

    void useItem(ItemModel* item) override {
        used.push_back(item->eid());
        GameScene::currentPlayer()->getResourceInfo()->addResource(item->eid(), -1);
        tools->setEnable(false);
        board->setTouchEnabled(false);
        ToolEffectLayer* effect = nullptr;
        if (item->eid() == 1) effect = StagedEffect<ArtileryEffectLayer>::create(board, tray);
        if (item->eid() == 2) effect = StagedEffect<LaserGunEffectLayer>::create(board, tray);
        if (item->eid() == 3) effect = StagedEffect<SunFlowerEffectLayer>::create(board, tray);
        running = effect;
        effect->setGameLayer(this);
        effect->setCallback(this, &WatchedPlayLayer::effectDidFinished);
        addChild(effect);
        effect->start();
        tools->reloadItems();
    }
    void buyItem(ItemModel* item) override { offered.push_back(item->eid()); }
    void collectGemNode(GemNode* gem) override {
        gem->setPosition(tray->convertToNodeSpace(board->convertToWorldSpace(gem->getPosition())));
        tray->addGemNode(gem);
        if (!tray->isAvailable()) board->setTouchEnabled(false);
    }
    void checkGameLose() override { ++loseChecks; }
    void checkGameWin() override { ++winChecks; }

    void effectDidFinished() {
        ++completions;
        running = nullptr;
        board->setTransparentMode(false);
        tray->setTransparentMode(false);
        board->setTouchEnabled(tray->isAvailable());
        tools->setEnable(true);
    }

    GemsLayer* board = nullptr;
    GemsPoolLayer* tray = nullptr;
    GameToolsLayer* tools = nullptr;
    ToolEffectLayer* running = nullptr;  // a child while it runs
    std::vector<int> used, offered;
    int completions = 0, loseChecks = 0, winChecks = 0;
};

class ToolsStage : public playtest::PlayStage {
protected:
    void SetUp() override {
        PlayStage::SetUp();
        fe::FileUtils::getInstance()->setSearchPaths(
            {std::string(FE_TEST_DIR) + "/fixtures/board", "res/g", "res"});
        GameDataHelper::defaultHelper()->purgeLevelList();
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/items-plus.plist");
        play = WatchedPlayLayer::create();
        scene->addChild(play);
        board = GemsLayer::create();
        board->setGameLayer(play);
        board->setPosition(fe::Point(40, 300));
        play->addChild(board);
        tray = GemsPoolLayer::create();
        tray->setCapacity(7);
        tray->setGameLayer(play);
        tray->setPosition(fe::Point(-25, 960));
        play->addChild(tray);
        tools = StagedToolbox::create(board, tray);
        tools->setGameLayer(play);
        tools->setAnchorPoint(fe::Point(1, 0));
        tools->setIgnoreAnchorPointForPosition(false);
        tools->setPosition(fe::Point(640, 100));
        tools->setVisible(true);
        tools->setLevelIndex(12);
        play->addChild(tools);
        play->board = board;
        play->tray = tray;
        play->tools = tools;
    }
    void TearDown() override {
        play = nullptr;
        board = nullptr;
        tray = nullptr;
        tools = nullptr;
        GameScene::purgeSingleton();
        GameDataHelper::defaultHelper()->purgeLevelList();
        PlayStage::TearDown();
    }

    // The level's gems built and dropped in at once; board touch on.
    void playReady(int level) {
        auto* model = ElementModelProvider::createElementMode(level, ElementTypeLevel);
        board->setLevelInfo(dynamic_cast<LevelModel*>(model));
        model->release();
        board->generateGemTree();
        board->runStartAnimation();
        board->skipStartAnimation();
        board->setTouchEnabled(true);
    }
    GemNode* gemAt(int floor, int x, int y) const {
        for (GemNode* gem : board->getGemTree()->getGemsArray(floor))
            if (gem->getGemX() == x && gem->getGemY() == y) return gem;
        return nullptr;
    }
    std::vector<GemNode*> boardGems() const {
        std::vector<GemNode*> out;
        GemTree* tree = board->getGemTree();
        for (int f = 0; tree && f < tree->getFloorCount(); ++f)
            for (GemNode* gem : tree->getGemsArray(f)) out.push_back(gem);
        return out;
    }
    // Colours the board's gems in tree order (floor by floor, list order).
    void paint(const std::vector<int>& colours) {
        auto gems = boardGems();
        for (size_t i = 0; i < gems.size() && i < colours.size(); ++i)
            gems[i]->setGemColor(colours[i]);
    }
    std::map<int, int> boardColours() const {
        std::map<int, int> counts;
        for (GemNode* gem : boardGems()) ++counts[gem->getGemColor()];
        return counts;
    }
    // A gem of the colour handed to the tray from the middle of the screen.
    GemNode* toTray(int colour) {
        fe::RefPtr<GemNode> gem = gemtest::makeNode({0, 0, 0});
        gem->setGemColor(colour);
        gem->setPosition(fe::Point(320, -300));
        trayGems.push_back(gem);
        tray->addGemNode(gem.get());
        return gem.get();
    }
    static std::vector<int> colours(const fe::RefVector<GemNode>& gems) {
        std::vector<int> out;
        for (GemNode* g : gems) out.push_back(g->getGemColor());
        return out;
    }

    void setCount(int eid, int count) {
        ResourceInfo* info = GameScene::currentPlayer()->getResourceInfo();
        info->addResource(eid, count - info->getResource(eid)->count());
        tools->reloadItems();
    }
    int count(int eid) const {
        return GameScene::currentPlayer()->getResourceInfo()->getResource(eid)->count();
    }

    fe::TouchDispatcher& touches() { return *fe::Director::getInstance().getTouchDispatcher(); }
    static fe::Point centre(const fe::Node* node) {
        return node->convertToWorldSpace(
            fe::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    void tap(fe::Point p) {
        touches().handleTouchBegan(1, p);
        touches().handleTouchEnded(1, p);
    }
    void tapIcon(int index) { tap(centre(tools->icon(index))); }
    size_t played(const std::string& path) const {
        size_t n = 0;
        for (auto& e : audio->events()) n += e.op == "playEffect" && e.path == path;
        return n;
    }

    struct Heard {
        double at;  // seconds since listening began, at the end of the frame it played in
        std::string sound;
    };
    // Runs `seconds` in frames of 1/60 s, noting every sound with its time (those already
    // played count as 0) and calling `each` with the time after every frame.
    std::vector<Heard> listen(double seconds, const std::function<void(double)>& each = {}) {
        std::vector<Heard> heard;
        size_t seen = 0;
        auto note = [&](double t) {
            const auto& events = audio->events();
            for (; seen < events.size(); ++seen)
                if (events[seen].op == "playEffect") heard.push_back({t, events[seen].path});
        };
        note(0);
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 1; i <= frames; ++i) {
            step(1.0 / 60);
            note(i / 60.0);
            if (each) each(i / 60.0);
        }
        audio->clearEvents();
        return heard;
    }
    // The times a sound played.
    static std::vector<double> times(const std::vector<Heard>& heard, const std::string& sound) {
        std::vector<double> out;
        for (const Heard& h : heard)
            if (h.sound == sound) out.push_back(h.at);
        return out;
    }
    // Each moment happened in the first frame that ended at or after it.
    static void expectMoments(const std::vector<double>& seen, const std::vector<double>& due) {
        ASSERT_EQ(seen.size(), due.size());
        for (size_t i = 0; i < due.size(); ++i) {
            EXPECT_GE(seen[i], due[i] - 1e-3) << i;
            EXPECT_LT(seen[i], due[i] + 1.0 / 60 + 1e-3) << i;
        }
    }

    fe::RefPtr<WatchedPlayLayer> play;
    fe::RefPtr<GemsLayer> board;
    fe::RefPtr<GemsPoolLayer> tray;
    fe::RefPtr<StagedToolbox> tools;
    std::vector<fe::RefPtr<GemNode>> trayGems;
};

}  // namespace toolstest

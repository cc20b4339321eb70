#pragma once
#include "GemNode.h"
#include "GemTree.h"
#include "GemTreeGenerator.h"
#include "Layer.h"
#include "LevelModel.h"
#include "Player.h"
#include "RefPtr.h"
#include "RefVector.h"

#include <vector>

class IGamePlayLayer;
namespace fe {
class ActionInterval;
}

// The board of the play screen: lays a level's gems out, drops them in, lets the player
// pick the uncovered ones and hands each pick to the play screen. Only uncovered gems
// (the visible list) can be touched; covered ones are darkened.
class GemsLayer : public fe::Layer {
public:
    // A new board with its colouring, taking touches one by one.
    static GemsLayer* create();
    bool init() override;
    std::string getClassName() const override { return "GemsLayer"; }

    // Not owned; set once by the play screen. Without one the board reports nothing.
    void setGameLayer(IGamePlayLayer* gameLayer) { _gameLayer = gameLayer; }
    // Whose records decide whether the first pick costs a life (retained). Without one,
    // the records are read afresh from the settings store.
    void setPlayer(Player* player) { _player = player; }

    // Keeps the level and works out the board scale and the layer's size; the level
    // already held changes nothing.
    void setLevelInfo(LevelModel* level);
    LevelModel* getLevel() const { return _level.get(); }
    float boardScale() const { return _boardScale; }
    // Builds, colours and lays out the level's gems; they join the layer as they drop.
    void generateGemTree();
    void runStartAnimation();
    // Puts every gem in place at once; only while the start animation runs.
    void skipStartAnimation();
    bool isStartAnimationRunning() const { return _startAnimationRunning; }
    // Empties the board after an attempt; the level stays.
    void clear();
    virtual bool hasRemainGems() const { return !_visibleNodes.empty(); }
    // Every gem fades to 166 (true) or back to 255 (false) over 2/15 s.
    void setTransparentMode(bool transparent);

    GemTree* getGemTree() const { return _tree.get(); }
    const fe::RefVector<GemNode>& visibleNodes() const { return _visibleNodes; }
    void addVisibleNode(GemNode* gem);
    void removeVisibleNode(GemNode* gem);
    void removeAllVisibleNode() { _visibleNodes.clear(); }
    GemNode* highlightNode() const { return _highlightNode; }
    void setHighlightNode(GemNode* gem);
    // Takes a gem off the board (tree, layer, visible list) and makes visible the gems
    // under it that nothing covers any more.
    void removeNode(GemNode* gem);
    bool hasPlayed() const { return m_hasPlay; }

    // Cannon: three gems of one colour picked at random among the colours with three or
    // more, taken off the board when clear is set; empty when no colour has three.
    fe::RefVector<GemNode> getThreeGemsAndClear(bool clear);
    // Laser: count random gems of the colour, taken off the board when clear is set;
    // empty when the colour is not 1 to 12 or has fewer than count gems.
    fe::RefVector<GemNode> getSpecialGemsAndClear(int count, int colour, bool clear);
    // Shuffle: exchanges the colours with the board's own animation; places stay.
    void rearrangeAllGems();

    bool onTouchBegan(fe::Touch* touch) override;
    void onTouchMoved(fe::Touch* touch) override;
    void onTouchEnded(fe::Touch* touch) override;
    void onTouchCancelled(fe::Touch* touch) override;

    // Completion step of one gem's landing; the last landing ends the drop-in.
    void gemDropFinished(fe::Node* gem);

protected:
    GemsLayer() = default;

private:
    void dropTick(float dt);
    // The next floor with gems at or above `floor` into the drop list; false past the top.
    bool loadDropFloor(int floor);
    void finishStartAnimation();
    void chargeFirstPick();
    void shuffleColours();
    // Puts the layer back where the shuffle found it.
    void stopShuffle();
    std::vector<GemNode*> allGems();
    // The gems of colours 1 to 12, one list a colour, floor by floor in list order.
    std::vector<std::vector<GemNode*>> colourBuckets();
    fe::RefVector<GemNode> drawFromBucket(std::vector<GemNode*>& bucket, int count, bool clear);

    fe::RefVector<GemNode> _visibleNodes;
    int _dropFloor = 0;
    fe::RefVector<GemNode> _dropList;
    GemNode* _lastDroppedGem = nullptr;  // not owned; one of the tree's gems
    int _gemsFalling = 0;                // dropped and not yet landed
    fe::RefPtr<GemTreeGenerator> _generator;
    IGamePlayLayer* _gameLayer = nullptr;  // not owned
    fe::RefPtr<LevelModel> _level;
    fe::RefPtr<GemTree> _tree;
    GemNode* _highlightNode = nullptr;  // not owned; a visible gem
    bool _startAnimationRunning = false;
    float _boardScale = 1.0f;
    bool m_hasPlay = false;
    fe::RefPtr<Player> _player;
    fe::Point _shuffleHome;  // where the layer stands when the shuffle is over
};

// Drawing order on the board: higher floors above lower ones, then lower rows above
// higher ones, then right above left.
int ZOrder(const GemNode* gem);
// Where a gem of the map stands on a board of the given scale (layer coordinates).
fe::Point GemBoardPosition(int floor, int x, int y, float boardScale);
// A pressed gem grows to 1.4 times its board size in 0.1 s, and shrinks back as quickly.
fe::ActionInterval* HighlightAction(const GemNode* gem);
fe::ActionInterval* UnhightlightAction(const GemNode* gem);
// The gem of the list under the point on the highest floor; among gems of one floor the
// first in list order. Entries that are not gems are skipped and logged.
GemNode* FindNodeContainPoint(const fe::Point& point, const std::vector<fe::Ref*>& list);
GemNode* FindNodeContainPoint(const fe::Point& point, const fe::RefVector<GemNode>& list);

#include "GemsLayer.h"

#include "AudioManager.h"
#include "Director.h"
#include "ElementModelProvider.h"
#include "GameData.h"
#include "IGamePlayLayer.h"
#include "LevelRecord.h"
#include "Log.h"
#include "MapModel.h"
#include "Random.h"
#include "ScaleTo.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr float kCellWidth = 80;
constexpr float kCellHeight = 72;
// The finger may slide this far below the pressed gem and still pick it.
constexpr float kSlideAllowance = 28;
constexpr int kColourBuckets = 12;
// The highest floor whose drawing order still fits an int below the pressed gem's.
constexpr int kTopFloor = INT_MAX / 65536 - 1;

// A model from the provider comes with one reference for its caller.
template <class Model>
fe::RefPtr<Model> adoptModel(ElementModel* model) {
    fe::RefPtr<Model> kept(dynamic_cast<Model*>(model));
    if (model) model->release();
    return kept;
}

}  // namespace

int ZOrder(const GemNode* gem) {
    const int64_t z =
        (int64_t{gem->getGemFloor()} + 1) * 65536 - int64_t{gem->getGemY()} * 256 + gem->getGemX();
    // Far-off places stay below the pressed gem rather than wrap round.
    return static_cast<int>(std::clamp<int64_t>(z, INT_MIN, INT_MAX - 1));
}

fe::Point GemBoardPosition(int floor, int x, int y, float s) {
    return fe::Point(
        (static_cast<float>(x) + 0.5f) * kCellWidth * s + 42 + static_cast<float>(floor) * 40 * s,
        (static_cast<float>(y) + 0.5f) * kCellHeight * s + 52 + static_cast<float>(floor) * 45 * s);
}

fe::ActionInterval* HighlightAction(const GemNode* gem) {
    return fe::ScaleTo::create(0.1f, gem->originScale() * 1.4f);
}

fe::ActionInterval* UnhightlightAction(const GemNode* gem) {
    return fe::ScaleTo::create(0.1f, gem->originScale());
}

GemNode* FindNodeContainPoint(const fe::Point& point, const std::vector<fe::Ref*>& list) {
    GemNode* found = nullptr;
    for (fe::Ref* entry : list) {
        auto* gem = dynamic_cast<GemNode*>(entry);
        if (!gem) {
            fe::log("Find Node Contain Point error! Unknow object!");
            continue;
        }
        if (!gem->getBoundingBox().containsPoint(point)) continue;
        if (!found || gem->getGemFloor() > found->getGemFloor()) found = gem;
    }
    return found;
}

GemNode* FindNodeContainPoint(const fe::Point& point, const fe::RefVector<GemNode>& list) {
    std::vector<fe::Ref*> entries;
    entries.reserve(list.size());
    for (GemNode* gem : list) entries.push_back(gem);
    return FindNodeContainPoint(point, entries);
}

GemsLayer* GemsLayer::create() {
    auto* layer = new GemsLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return fe::autoreleased(layer);
}

bool GemsLayer::init() {
    if (!fe::Layer::init()) return false;
    _generator = GemTreeGenerator::create();
    return true;
}

void GemsLayer::setLevelInfo(LevelModel* level) {
    if (level == _level.get()) return;
    _level = level;
    if (!level) return;
    auto map = adoptModel<MapModel>(
        ElementModelProvider::createElementMode(level->mapId(), ElementTypeMap));
    const int w = map ? map->width() : 0, h = map ? map->height() : 0;
    const int floors = map ? map->floor() : 0;
    const fe::Size visible = fe::Director::getInstance().getVisibleSize();
    // A map without a size sets no limit along that side rather than a nonsense scale.
    float sw = 1.0f, sh = 1.0f;
    if (w >= 1 && h >= 1) {
        sw = ((visible.width - 90) / static_cast<float>(w)) / kCellWidth;
        sh = ((visible.height - 150 - 100 - 150 - 5 * static_cast<float>(floors)) /
              static_cast<float>(h)) /
             kCellHeight;
    } else {
        fe::log("GemsLayer: map %d of level %d has no size (%d x %d)", level->mapId(), level->eid(),
                w, h);
    }
    // A map too tall for the screen (so many floors that nothing is left for the rows)
    // gives no fitting scale along that side; a scale of zero or below would hide or
    // mirror the board.
    if (!(sw > 0) || !(sh > 0)) {
        fe::log("GemsLayer: map %d of level %d does not fit the screen (%d x %d, %d floors)",
                level->mapId(), level->eid(), w, h, floors);
        if (!(sw > 0)) sw = 1.0f;
        if (!(sh > 0)) sh = 1.0f;
    }
    _boardScale = std::min({sw, sh, 1.0f});
    setContentSize(fe::Size(static_cast<float>(std::max(w, 0)) * kCellWidth * _boardScale + 90,
                            static_cast<float>(std::max(h, 0)) * kCellHeight * _boardScale + 95));
}

void GemsLayer::generateGemTree() {
    if (!_level) return;
    _tree = GemTree::create();
    auto map = adoptModel<MapModel>(
        ElementModelProvider::createElementMode(_level->mapId(), ElementTypeMap));
    if (map) {
        for (Gem* gem : map->gems()) {
            if (gem->floor() < 0 || gem->floor() > kTopFloor) {
                fe::log(
                    "GemsLayer: gem {floor:%d, x:%d, y:%d} of map %d is not on floors 0 to %d, "
                    "left out",
                    gem->floor(), gem->x(), gem->y(), _level->mapId(), kTopFloor);
                continue;
            }
            GemNode* node = GemNode::create(gem);
            if (!node) continue;
            node->setOriginScale(_boardScale);
            node->setScale(_boardScale);
            node->setOriginPosition(
                GemBoardPosition(gem->floor(), gem->x(), gem->y(), _boardScale));
            node->setPosition(node->originPosition());
            _tree->addGemNode(node);
        }
    }
    _generator->generateTree(_tree, _level->difficultyId());
    removeAllVisibleNode();
    for (int f = 0; f < _tree->getFloorCount(); ++f)
        for (GemNode* gem : _tree->getGemsArray(f).copy())
            if (gem->getGemDepth() == 0) addVisibleNode(gem);
}

void GemsLayer::addVisibleNode(GemNode* gem) {
    if (!gem) {
        fe::log("%s : %s", "addVisibleNode", "GemsLayer add null to visible node");
        return;
    }
    size_t index = 0;
    for (size_t i = 0; i < _visibleNodes.size(); ++i) {
        if (_visibleNodes.at(i)->getGemFloor() >= gem->getGemFloor()) {
            index = i;
            break;
        }
    }
    _visibleNodes.insert(index, gem);
    gem->setMask(false, true, 0.1f);
    gem->startFlashEffect();
}

void GemsLayer::removeVisibleNode(GemNode* gem) {
    if (!gem) {
        fe::log("%s : %s", "removeVisibleNode", "GemsLayer remove null from visible node");
        return;
    }
    _visibleNodes.eraseObject(gem);
}

void GemsLayer::setHighlightNode(GemNode* gem) {
    if (GemNode* previous = _highlightNode) {
        previous->stopAllActions();
        previous->runAction(UnhightlightAction(previous));
        if (previous->getParent() == this) reorderChild(previous, ZOrder(previous));
    }
    _highlightNode = gem;
    if (gem) {
        gem->stopAllActions();
        // Pressed while it still brightens from being uncovered: it must not stay dark.
        if (gem->getGemDepth() == 0) gem->setMask(false, false, 0);
        gem->runAction(HighlightAction(gem));
        if (gem->getParent() == this) reorderChild(gem, INT_MAX);
    }
}

void GemsLayer::removeNode(GemNode* gem) {
    if (!gem || !_tree) return;
    fe::RefPtr<GemNode> keep = gem;
    GemNode* fathers[kQuadrantCount];
    for (int q = 0; q < kQuadrantCount; ++q)
        fathers[q] = gem->getGemFather(static_cast<QuadrantEnum>(q));
    // A gem already taken (now on the scale, say) is not ours to move, and its old
    // fathers are uncovered already.
    std::vector<GemNode*> uncovered;
    if (!_tree->removeGemNode(gem, uncovered)) return;
    // A booster may take the gem under the finger; the touch must not pick it again.
    if (gem == _highlightNode) _highlightNode = nullptr;
    // A gem taken before it dropped in has no parent, but its brightening and sparkle
    // must not follow it to the scale either.
    if (gem->getParent())
        gem->removeFromParentAndCleanup(true);
    else
        gem->cleanup();
    removeVisibleNode(gem);
    for (GemNode* father : fathers)
        if (father && father->getGemDepth() == 0 && !_visibleNodes.contains(father))
            addVisibleNode(father);
    // The other gem of a father's place, which the gem also covered.
    for (GemNode* below : uncovered)
        if (!_visibleNodes.contains(below)) addVisibleNode(below);
}

bool GemsLayer::onTouchBegan(fe::Touch* touch) {
    if (_startAnimationRunning) {
        skipStartAnimation();
        return false;
    }
    GemNode* gem = FindNodeContainPoint(convertTouchToNodeSpace(touch), _visibleNodes);
    if (!gem) return false;
    AudioManager::sharedManager()->playEffect("audio/gem-touch.mp3");
    setHighlightNode(gem);
    return true;
}

void GemsLayer::onTouchMoved(fe::Touch* touch) {
    if (!_highlightNode) {
        setHighlightNode(nullptr);
        return;
    }
    fe::Rect box = _highlightNode->getBoundingBox();
    box.origin.y -= kSlideAllowance;
    box.size.height += kSlideAllowance;
    if (!box.containsPoint(convertTouchToNodeSpace(touch))) setHighlightNode(nullptr);
}

void GemsLayer::onTouchEnded(fe::Touch*) {
    GemNode* gem = _highlightNode;
    setHighlightNode(nullptr);
    if (!gem) return;
    fe::RefPtr<GemNode> keep = gem;
    removeNode(gem);
    gem->setMask(false, false, 0);
    if (_gameLayer) _gameLayer->collectGemNode(gem);
    chargeFirstPick();
}

void GemsLayer::onTouchCancelled(fe::Touch*) {
    setHighlightNode(nullptr);
}

void GemsLayer::chargeFirstPick() {
    if (m_hasPlay || !_level) return;
    const int eid = _level->eid();
    // The records of the play screen's player, or a fresh read of the stored ones.
    fe::RefPtr<Player> player = _player;
    if (!player) {
        player = fe::RefPtr<Player>(new Player());
        player->release();
    }
    LevelRecordInfo* records = player->getLevelRecordInfo();
    LevelRecord* record = records ? records->getLevelRecord(eid) : nullptr;
    const bool won = record && record->isChallenged();
    const int recordEid = record ? record->eid() : eid;
    fe::log("m_hasPlay levelRecord %d, isChallenged: %d", eid, won ? 1 : 0);
    if (!won && recordEid > 2) GameData::getInstance()->addLifeCount(-1);
    m_hasPlay = true;
}

std::vector<GemNode*> GemsLayer::allGems() {
    std::vector<GemNode*> gems;
    if (!_tree) return gems;
    for (int f = 0; f < _tree->getFloorCount(); ++f)
        for (GemNode* gem : _tree->getGemsArray(f)) gems.push_back(gem);
    return gems;
}

std::vector<std::vector<GemNode*>> GemsLayer::colourBuckets() {
    std::vector<std::vector<GemNode*>> buckets(kColourBuckets);
    for (GemNode* gem : allGems()) {
        const int colour = gem->getGemColor();
        if (colour >= 1 && colour <= kColourBuckets) buckets[colour - 1].push_back(gem);
    }
    return buckets;
}

fe::RefVector<GemNode> GemsLayer::drawFromBucket(std::vector<GemNode*>& bucket, int count,
                                                 bool clear) {
    fe::RefVector<GemNode> drawn;
    for (int i = 0; i < count && !bucket.empty(); ++i) {
        const size_t index = fe::random32() % bucket.size();
        GemNode* gem = bucket[index];
        bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(index));
        drawn.pushBack(gem);
        if (clear) removeNode(gem);
    }
    return drawn;
}

fe::RefVector<GemNode> GemsLayer::getThreeGemsAndClear(bool clear) {
    auto buckets = colourBuckets();
    const uint32_t start = fe::random32() % kColourBuckets;
    for (uint32_t k = 0; k < kColourBuckets; ++k) {
        auto& bucket = buckets[(start + k) % kColourBuckets];
        if (bucket.size() > 2) return drawFromBucket(bucket, 3, clear);
    }
    return {};
}

fe::RefVector<GemNode> GemsLayer::getSpecialGemsAndClear(int count, int colour, bool clear) {
    if (colour < 1 || colour > kColourBuckets) return {};
    auto buckets = colourBuckets();
    auto& bucket = buckets[colour - 1];
    if (count < 0 || bucket.size() < static_cast<size_t>(count)) return {};
    return drawFromBucket(bucket, count, clear);
}

void GemsLayer::clear() {
    // An attempt left during the drop-in or the shuffle must not go on in the next one.
    unschedule(&GemsLayer::dropTick);
    stopShuffle();
    _startAnimationRunning = false;
    _lastDroppedGem = nullptr;
    _gemsFalling = 0;
    _highlightNode = nullptr;
    removeAllVisibleNode();
    removeAllChildren(true);
    _tree = nullptr;
    _dropList.clear();
    m_hasPlay = false;
}

/*
 * Keeps a gem's links, depth and picture in step with each other. Linking or unlinking a child
 * recomputes this gem's depth, and a changed depth makes the gems below recompute theirs. The free
 * functions at the end work from map places and colours: which gem lies on which, in which
 * quadrant, and whether a gem's turn to be coloured has come.
 */
#include "GemNode.h"

#include "EaseIn.h"
#include "Log.h"
#include "SpriteFrameCache.h"
#include "TintTo.h"

#include <cstdint>
#include <cstdio>

namespace {
constexpr float kCell = 86;
constexpr fe::Color3B kMasked{122, 122, 122};
}  // namespace

GemNode* GemNode::create(Gem* gem) {
    auto* node = new GemNode();
    if (!node->initWithGem(gem)) {
        delete node;
        return nullptr;
    }
    return fe::autoreleased(node);
}

bool GemNode::initWithGem(Gem* gem) {
    if (!init()) return false;
    setAnchorPoint(fe::Point(0.5f, 0.5f));
    setGem(gem);
    return true;
}

void GemNode::setGem(Gem* gem) {
    // A null gem on a new node also ends here, so create succeeds without a gem.
    if (gem == _gem.get()) return;
    _gem = gem;
    setPosition(_originPosition);
}

void GemNode::setGemFather(QuadrantEnum q, GemNode* father) {
    // An occupied quadrant must be cleared with nullptr before another gem is linked there.
    FE_ASSERT(!(_fathers[q] && father), "Gem already has father!");
    _fathers[q] = father;
}

void GemNode::setGemChild(QuadrantEnum q, GemNode* child) {
    FE_ASSERT(!(_children[q] && child), "Gem already has the child!");
    _children[q] = child;
    if (child) child->setGemFather(QuadrantOpposite(q), this);
    checkGemDepth();
}

void GemNode::checkGemDepth() {
    // Starting at -1 gives a gem without children depth 0; children of depth 0 and 2 give 3.
    int deepest = -1;
    for (GemNode* child : _children)
        if (child && child->_depth > deepest) deepest = child->_depth;
    int depth = deepest + 1;
    if (depth != _depth) setGemDepth(depth);
}

void GemNode::setGemDepth(int depth) {
    if (depth == _depth) return;
    // Stored before the fathers are asked, because they read it. A father with another, deeper
    // child finds its depth unchanged and the chain stops there.
    _depth = depth;
    for (GemNode* father : _fathers)
        if (father) father->checkGemDepth();
}

void GemNode::setGemColor(int color) {
    // Refusing 0 means a coloured gem never becomes uncoloured again through this call.
    if (color == _color || color == 0) return;
    _color = color;
    showColorFrame(color);
}

void GemNode::showColorFrame(int color) {
    char name[32];
    std::snprintf(name, sizeof name, "block_%02d.png", color);
    auto* cache = fe::SpriteFrameCache::getInstance();
    fe::SpriteFrame* frame = cache->getSpriteFrameByName(name);
    // Colour 3 looks for block_03.png and otherwise is cut from the strip at x = 172, then cached
    // for the next gem.
    if (!frame) {
        // One 86-point cell per colour, colour 1 leftmost.
        frame = fe::SpriteFrame::create(
            "block.png", fe::Rect(static_cast<float>(color - 1) * kCell, 0, kCell, kCell));
        if (!frame) return;
        cache->addSpriteFrame(frame, name);
    }
    // Shown as the named frame, so a scene dump says which colour the gem is.
    setDisplayFrame(frame);
}

void GemNode::setMask(bool masked, bool animated, float duration) {
    const fe::Color3B target = masked ? kMasked : fe::Color3B{255, 255, 255};
    if (animated)
        runAction(fe::EaseIn::create(fe::TintTo::create(duration, target), 2.0f));
    else
        setColor(target);
}

bool gemIsFahter(const GemNode* lower, const GemNode* upper) {
    if (!lower || !upper) return false;
    // Wide arithmetic: map places at the ends of int must not overflow.
    if (int64_t{upper->getGemFloor()} != int64_t{lower->getGemFloor()} + 1) return false;
    const int64_t dx = int64_t{lower->getGemX()} - upper->getGemX();
    const int64_t dy = int64_t{lower->getGemY()} - upper->getGemY();
    return (dx == 0 || dx == 1) && (dy == 0 || dy == 1);
}

QuadrantEnum getChildQuadrant(const GemNode* father, const GemNode* child) {
    // Equal coordinates count as right and top, so the four places that can cover a gem get four
    // different quadrants: over (5, 5), a gem at (4, 4) is bottom left and one at (5, 5) top
    // right. Neither pointer may be null.
    bool left = child->getGemX() < father->getGemX();
    bool bottom = child->getGemY() < father->getGemY();
    if (bottom) return left ? QuadrantBottomLeft : QuadrantBottomRight;
    return left ? QuadrantTopLeft : QuadrantTopRight;
}

bool IsGemNodeColored(const GemNode* node) {
    return !node || node->getGemColor() > 0;
}

bool IsGemNodeFatherAllColored(const GemNode* node) {
    if (!node) return true;  // no gem, no fathers
    // Empty quadrants do not hold a gem back: with two fathers of colours 3 and 0 it waits only
    // for the second.
    for (int q = 0; q < kQuadrantCount; ++q)
        if (!IsGemNodeColored(node->getGemFather(static_cast<QuadrantEnum>(q)))) return false;
    return true;
}

bool IsGemNodeColorPrepared(const GemNode* node) {
    return node && !IsGemNodeColored(node) && IsGemNodeFatherAllColored(node);
}

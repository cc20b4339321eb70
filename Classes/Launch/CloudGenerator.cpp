/*
 * Fills regions of the sky with sprites and replaces those that leave. createMapGenerators turns
 * the tables and a star grid into configured emitters; from then on update adds what is due
 * through emit, which picks the maker for the type. A live sprite is held both by the node and by
 * _sprites, whose size is compared with the maximum. Clouds, and meteors through the callback they
 * are given, end in cloudRemoved, which drops them from both and so opens a place for a later
 * update.
 */
#include "CloudGenerator.h"

#include "Actions.h"
#include "BaseGarnish.h"
#include "CloudLine.h"
#include "Log.h"
#include "Meteor.h"
#include "Random.h"
#include "SpriteFrameCache.h"
#include "Star.h"

namespace {

// A fresh random number modulo n, n taken as a whole number; an empty range gives 0.
unsigned randomBelow(float n) {
    const uint32_t r = fe::random32();
    // The fraction is cut before the modulo, so n = 99.7 gives 0 to 98. Testing n first keeps a
    // negative size away from the unsigned conversion, which would be undefined.
    const auto whole = static_cast<uint32_t>(n >= 1 ? n : 0);
    return whole ? r % whole : 0;
}

// A decoration of the kind's class showing the emitter's picture.
template <typename T>
T* garnishOf(int kind, fe::SpriteFrame* frame) {
    // The cast checks nothing at run time, so T must be the class, or a base of the class, that
    // ReflectGarnish builds for this kind.
    return static_cast<T*>(BaseGarnish::createWithSpriteFrame(kind, frame));
}

bool randomOdd() {
    return fe::random32() & 1;
}

// The background scrolls at this fraction of the level buttons' speed, so map offsets
// divide by it to become background points.
constexpr float kBackgroundScroll = 0.52f;

struct Emitter {
    int type;
    const char* frame;
    float y, height;  // map offsets
    int maxCount, interval;
    float variance;
};

// Clouds of the day and the night, the meteor shower and the two bands, before and after
// the star grid.
constexpr Emitter kClouds[] = {
    {CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-1.png", 375, 1205, 6, 5, 0.2f},
    {CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-2.png", 375, 1205, 3, 15, 0.2f},
    {CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-3.png", 8745, 435, 1, 10, 0},
    {CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-4.png", 1045, 1200, 6, 8, 0.2f},
    {CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-5.png", 1045, 1200, 3, 15, 0.2f},
    {CloudGenerator::CloudGeneratorTypeCloud, "cloud-night-1.png", 1800, 1200, 8, 8, 0.2f},
    {CloudGenerator::CloudGeneratorTypeCloud, "cloud-night-2.png", 2278, 1200, 4, 10, 0.2f},
    {CloudGenerator::CloudGeneratorTypeCloud, "cloud-night-3.png", 2278, 1200, 4, 10, 0.2f},
};
constexpr Emitter kAfterStars[] = {
    {CloudGenerator::CloudGeneratorTypeMeteor, "launch-meteor-1.png", 2600, 800, 4, 3, 0},
    {CloudGenerator::CloudGeneratorTypeCloudLine, "cloud-line-day.png", 600, 100, 2, 0, 0},
    {CloudGenerator::CloudGeneratorTypeCloudLine, "cloud-line-night.png", 2500, 100, 2, 0, 0.3f},
};
constexpr int kStarRows = 4;
constexpr int kStarColumns = 3;

CloudGenerator* makeEmitter(fe::Node* background, int type, const std::string& frameName,
                            fe::Rect rect, int maxCount, int interval, float variance) {
    CloudGenerator* g = CloudGenerator::create();
    g->setType(type);
    fe::SpriteFrame* frame = fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // A missing picture is only logged and the emitter is still made, so the list keeps its length
    // and order.
    if (!frame) fe::log("CloudGenerator: no sprite frame named %s", frameName.c_str());
    g->setSpriteFrame(frame);
    g->setNode(background);
    g->setMaxCount(maxCount);
    g->setEmitDuration(interval);
    g->setScaleVariance(variance);
    g->setContentRect(rect);
    return g;
}

// Turns a table row into background points: y 375 and height 1205 become about 721 and 2317. The
// region spans the full width given.
CloudGenerator* makeEmitter(fe::Node* background, const Emitter& e, float width) {
    return makeEmitter(background, e.type, e.frame,
                       fe::Rect(0, e.y / kBackgroundScroll, width, e.height / kBackgroundScroll),
                       e.maxCount, e.interval, e.variance);
}

}  // namespace

CloudGenerator* CloudGenerator::create() {
    return fe::autoreleased(new CloudGenerator());
}

fe::RefVector<CloudGenerator> CloudGenerator::createMapGenerators(fe::Node* background) {
    fe::RefVector<CloudGenerator> list;
    // Without a background the emitters are still made, with regions of no width, and update finds
    // no node to emit into.
    const float width = background ? background->getContentSize().width : 0;
    for (const Emitter& e : kClouds) list.pushBack(makeEmitter(background, e, width));
    const float column = width / kStarColumns;
    // The grid adds 4 x 3 = 12 emitters to the 8 before it and the 3 after it, 23 in all.
    for (int row = 0; row < kStarRows; ++row) {
        for (int c = 0; c < kStarColumns; ++c) {
            // Each patch of sky has its own star picture and one or two stars.
            const char* frame = randomOdd() ? "launch-star-2.png" : "launch-star-1.png";
            const int maxCount = 1 + static_cast<int>(fe::random32() & 1);
            // Row 2 starts at (2000 + 600) / 0.52 = 5000 points, and column 1 at a third of the
            // width.
            const fe::Rect rect(c * column, (2000.0f + 300.0f * row) / kBackgroundScroll, column,
                                300.0f / kBackgroundScroll);
            list.pushBack(
                makeEmitter(background, CloudGeneratorTypeStar, frame, rect, maxCount, 0, 0.3f));
        }
    }
    for (const Emitter& e : kAfterStars) list.pushBack(makeEmitter(background, e, width));
    return list;
}

CloudGenerator::~CloudGenerator() {
    // Clouds and meteors still on their way call back into this emitter when they arrive.
    for (const auto& sprite : _sprites) {
        // The pointer to this emitter sits in a meteor's callback or in the lambda that ends a
        // cloud's actions, so each is cut where it is kept. The sprites themselves stay on the
        // node.
        if (auto* meteor = dynamic_cast<Meteor*>(sprite.get()))
            meteor->setCallback(nullptr, nullptr);
        else if (_type == CloudGeneratorTypeCloud)
            sprite->stopAllActions();
    }
}

void CloudGenerator::setSpriteFrame(fe::SpriteFrame* frame) {
    _frame = frame;
    // A new picture may fail for a new reason, so update may log once more.
    _complained = false;
}

void CloudGenerator::update(float dt) {
    // An elapsed time of -1 means never stepped, which makes the first sprite due without a wait.
    while (static_cast<int>(_sprites.size()) < _maxCount &&
           (_elapsed == -1 || _elapsed >= _emitDuration)) {
        // Subtracting the interval keeps the remainder: with an interval of 5, a count of 12 emits
        // twice if there is room and leaves 2.
        _elapsed = _elapsed == -1 ? 0 : _elapsed - _emitDuration;
        int z = 0;
        fe::Node* sprite = _node ? emit(z) : nullptr;
        if (!sprite) {
            // Nothing to emit into or nothing to show: without this the loop would never
            // fill its places.
            if (!_complained)
                fe::log("CloudGenerator: kind %d has no %s; it emits nothing", _type,
                        _node ? "picture" : "node");
            _complained = true;
            // The interval has already been taken off, so the next try waits for another one, or
            // for the next frame when the interval is 0.
            break;
        }
        _node->addChild(sprite, z);
        _sprites.pushBack(sprite);
        const bool smaller = randomOdd();
        // The random part reaches 0.99 at most, so a variance of 0.2 gives scales from 0.802 to
        // 1.198.
        const float spread = static_cast<float>(randomBelow(100)) / 100 * _scaleVariance;
        sprite->setScale(smaller ? 1 - spread : 1 + spread);
    }
    // Time also counts while every place is taken. That is why a place freed after a long full
    // spell is filled on the next step, and why several intervals may then be due together.
    _elapsed += dt;
}

fe::Node* CloudGenerator::emit(int& z) {
    if (!_frame) return nullptr;
    switch (_type) {
        case CloudGeneratorTypeCloud:
            return emitCloud(z);
        case CloudGeneratorTypeStar:
            z = 0;
            return emitStar();
        case CloudGeneratorTypeMeteor:
            z = 0;
            return emitMeteor();
        case CloudGeneratorTypeCloudLine:
            // Clouds draw their z from 0 to 99, so on a shared node those above 75 pass in front
            // of a band and those below 75 behind it.
            z = 75;
            return emitCloudLine();
        default:
            return nullptr;
    }
}

fe::Point CloudGenerator::randomPointInRect() const {
    const float x =
        _contentRect.origin.x + static_cast<float>(randomBelow(_contentRect.size.width));
    const float y =
        _contentRect.origin.y + static_cast<float>(randomBelow(_contentRect.size.height));
    return fe::Point(x, y);
}

fe::Node* CloudGenerator::emitCloud(int& z) {
    auto* cloud = garnishOf<BaseGarnish>(BaseGarnish::kKindCloud, _frame.get());
    if (!cloud) return nullptr;
    z = static_cast<int>(randomBelow(100));
    const bool rightwards = randomOdd();
    // With a region from 0 to 1000 and a cloud 200 wide, the two ends are -200 and 1200.
    const float x = _contentRect.origin.x;
    const float w = _contentRect.size.width;
    const float cloudWidth = cloud->getContentSize().width;
    const float y =
        _contentRect.origin.y + static_cast<float>(randomBelow(_contentRect.size.height));
    // A cloud enters wholly outside the region and leaves wholly outside it.
    const fe::Point left(x - cloudWidth, y), right(x + w + cloudWidth, y);
    cloud->setFlipX(rightwards);
    cloud->setPosition(rightwards ? left : right);
    // The crossing takes 25 to 39 whole seconds whatever the distance, so wider regions have
    // faster clouds: 1400 points means about 36 to 56 points a second.
    const float seconds = static_cast<float>(randomBelow(15) + 25);
    cloud->runAction(fe::Sequence::create(
        {fe::MoveTo::create(seconds, rightwards ? right : left),
         fe::CallFuncN::create([this](fe::Node* node) { cloudRemoved(node); })}));
    return cloud;
}

fe::Node* CloudGenerator::emitStar() {
    auto* star = garnishOf<Star>(BaseGarnish::kKindStar, _frame.get());
    if (!star) return nullptr;
    star->setPosition(randomPointInRect());
    star->start();
    return star;
}

fe::Node* CloudGenerator::emitMeteor() {
    auto* meteor = garnishOf<Meteor>(BaseGarnish::kKindMeteor, _frame.get());
    if (!meteor) return nullptr;
    meteor->setPosition(randomPointInRect());
    // Whole speeds from 250 to 299.
    meteor->setSpeed(static_cast<float>(randomBelow(50) + 250));
    meteor->setCallback(this, &CloudGenerator::cloudRemoved);
    meteor->randomDestination();
    return meteor;
}

fe::Node* CloudGenerator::emitCloudLine() {
    auto* line = garnishOf<CloudLine>(BaseGarnish::kKindCloudLine, _frame.get());
    if (!line) return nullptr;
    // Placed by its lower left corner, so the band spans the region from its left edge.
    line->setAnchorPoint(fe::Point(0, 0));
    line->setPosition(
        0, _contentRect.origin.y + static_cast<float>(randomBelow(_contentRect.size.height)));
    // CloudLine lays tiles until they pass its content width, so the width must be the region's
    // and not the picture's; the height is kept.
    line->setContentSize(fe::Size(_contentRect.size.width, line->getContentSize().height));
    line->setTileFrame(_frame.get());
    line->setSpeed(static_cast<float>(randomBelow(100) + 40));
    line->setOrigin(fe::Point(static_cast<float>(randomBelow(_frame->getOriginalSize().width)), 0));
    // Comes last because it reads the size, tile frame, speed and origin set above.
    line->start();
    return line;
}

void CloudGenerator::cloudRemoved(fe::Node* node) {
    // The parent and _sprites may hold the only references, and a cloud calls this from its own
    // running action, so the node must live until the function returns.
    fe::RefPtr<fe::Node> keep(node);
    if (!node) return;
    node->removeFromParent();
    _sprites.eraseObject(node);
}

/*
 * Gathers picked gems on a scale, clears three of one colour and scores the clear. A gem flies in,
 * rises into its place and, once three of its colour have settled, fades out; the call-back at the
 * end of one action starts the next. Three lists follow it: _slots holds the places promised at
 * the pick, given up as soon as a third gem of the colour is picked; _settled holds the gems that
 * have landed; _owned holds a gem until it leaves the scale. The needle and the check for a lost
 * game go by _settled, the room for another pick by _slots.
 */
#include "GemsPoolLayer.h"

#include "Actions.h"
#include "AudioManager.h"
#include "FrameSprite.h"
#include "GameData.h"
#include "GemActions.h"
#include "GemNode.h"
#include "LabelAtlas.h"
#include "Log.h"
#include "ParticleSystemQuad.h"
#include "Random.h"
#include "TrayRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPoolWidth = 690, kPoolHeight = 130;
// A landing gem draws above the settled ones until it has risen into its place.
constexpr int kRisingGemZ = 10;
constexpr int kPopZ = 9999;
constexpr int kCrushZ = 100;
// The sound files are numbered by combo count; from the ninth clear in a row on, number 9 is
// repeated.
constexpr int kMaxDispelSound = 9;
constexpr int kMaxComboBadge = 9;
// The same opacity as the board's see-through mode, so gems look alike in both places.
constexpr unsigned char kTransparentOpacity = 166;

// Keeps list order, so an index that TrayRules returns for these colours can be used on the gem
// list itself.
std::vector<int> coloursOf(const fe::RefVector<GemNode>& gems) {
    std::vector<int> colours;
    colours.reserve(gems.size());
    for (GemNode* gem : gems) colours.push_back(gem->getGemColor());
    return colours;
}

// The format must take exactly one int. Text beyond 63 characters is cut off by snprintf.
std::string formatted(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

fe::FiniteTimeAction* easedMove(float seconds, const fe::Point& to) {
    return fe::EaseOut::create(fe::MoveTo::create(seconds, to), 2.0f);
}

}  // namespace

GemsPoolLayer* GemsPoolLayer::create() {
    auto* pool = new GemsPoolLayer();
    if (!pool->initPool()) {
        delete pool;
        return nullptr;
    }
    return fe::autoreleased(pool);
}

bool GemsPoolLayer::initPool() {
    if (!Layer::init()) return false;
    setContentSize(fe::Size(kPoolWidth, kPoolHeight));

    _trayBottom = createFrameSprite("pool-bottom.png");
    _trayBottom->setAnchorPoint(fe::Point(0, 0));
    _trayBottom->setPosition(44, 0);
    _trayCover = createFrameSprite("pool-cover.png");
    _trayCover->setAnchorPoint(fe::Point(0, 0));
    _trayCover->setPosition(coverHome());
    _trayPanel = createFrameSprite("pool-panel.png");
    _trayPanel->setAnchorPoint(fe::Point(0.5f, 0));
    _trayPanel->setPosition(_trayCover->getPositionX() + _trayCover->getContentSize().width / 2,
                            -4);
    _gemContainer = fe::Layer::create();
    _gemContainer->setContentSize(getContentSize());
    _gemContainer->setAnchorPoint(fe::Point(0, 0));
    // With the anchor ignored and the position 0, the container's coordinates match the scale's
    // own while it rests, so a gem keeps its place when it changes parent in
    // insertActionDidFinished.
    _gemContainer->setIgnoreAnchorPointForPosition(true);
    _gemContainer->setPosition(0, 0);
    _needle = createFrameSprite("pool-pointer.png");
    // Three heights below the picture: the needle turns about a pivot under the panel.
    _needle->setAnchorPoint(fe::Point(0.5f, -3));

    addChild(_trayBottom.get(), -1);
    addChild(_trayCover.get(), -1);
    addChild(_trayPanel.get(), -1);
    addChild(_gemContainer.get(), 0);
    addChild(_needle.get(), -1);
    setDegree(0, false);
    return true;
}

// The cover's resting place, (56, 22) with the bottom at (44, 0). It is worked out afresh rather
// than read from the cover, which may be in the middle of a bounce. The bottom must be placed
// first.
fe::Point GemsPoolLayer::coverHome() const {
    return _trayBottom->getPosition() + fe::Point(12, 22);
}

// Places are 80 × 0.875 = 70 points apart: index 0 gives x = 121, index 1 gives 191. An index
// outside the tray is drawn on the nearest end place.
fe::Point GemsPoolLayer::GetGemPositionInPool(int index) {
    const int place = std::clamp(index, 0, kPlaceCount - 1);
    return fe::Point((static_cast<float>(place) + 0.5f) * 80 * 0.875f + 86, 86);
}

// Goes by the slots, so gems still in the air take up room and a triple already picked does not,
// even while it is still to be seen.
bool GemsPoolLayer::isAvailable() const {
    return TrayRules(_capacity, coloursOf(_slots)).isAvailable();
}

// Files the gem in _slots and _owned at once and starts its flight; it enters _settled when it
// lands.
void GemsPoolLayer::addGemNode(GemNode* gem) {
    if (!gem) return;
    if (_owned.contains(gem)) {
        fe::log("GemsPoolLayer::addGemNode: the gem is on the scale already");
        return;
    }
    // Leaving the old parent gives up that parent's reference, which may be the last one.
    fe::RefPtr<GemNode> keep(gem);
    // Paused, not cleaned up: the gem's own timers (its sparkle) go on once it is here.
    if (gem->getParent()) gem->removeFromParentAndCleanup(false);
    addChild(gem, 0);
    gem->stopAllActions();

    const int colour = gem->getGemColor();
    TrayRules tray(_capacity, coloursOf(_slots));
    // Has to be asked before tray.add, which changes the tray that the index refers to.
    const int k = tray.insertIndex(colour);
    // When the gem completes a triple, its two partners stand just before it, at k − 2 and k − 1.
    // With slots of colours 1, 1, 2 and a new 1, k is 2 and the slots become 1, 1, 1, 2; erasing
    // index 0 three times leaves 2.
    const bool triple = tray.add(colour);
    _slots.insert(static_cast<size_t>(k), gem);
    _owned.pushBack(gem);

    // The flight ends 60 points below the place; the rise that follows covers the rest.
    gem->runAction(FlyAction(gem, GetGemPositionInPool(k) - fe::Point(0, 60), this,
                             &GemsPoolLayer::scaleActionDidfinished,
                             &GemsPoolLayer::flyActionDidFinished));
    // The triple's places are free for the next pick while it is still in the air.
    if (triple)
        for (int i = 0; i < 3; ++i) _slots.erase(static_cast<size_t>(k - 2));
}

void GemsPoolLayer::flyActionDidFinished(fe::Node* node) {
    auto* gem = dynamic_cast<GemNode*>(node);
    // Only gems of this scale land here; a stray call-back must not file a stranger.
    if (!gem || !_owned.contains(gem)) return;
    // The index is worked out again from the settled gems, because others may have landed or
    // vanished during the flight. It can differ from the one the gem flew to.
    const int k = TrayRules::insertIndex(coloursOf(_settled), gem->getGemColor());
    _settled.insert(static_cast<size_t>(k), gem);
    gem->runAction(
        InsertAction(gem, GetGemPositionInPool(k), this, &GemsPoolLayer::insertActionDidFinished));
    for (size_t i = static_cast<size_t>(k) + 1; i < _settled.size(); ++i) {
        GemNode* after = _settled.at(i);
        // Gems still rising belong to the scale and keep drawing above the tray.
        if (after->getParent() == _gemContainer.get()) _gemContainer->reorderChild(after, k);
    }
    if (gem->getParent() == this) reorderChild(gem, kRisingGemZ);
    // Walk a copy: a shift never changes the list, but stay safe if one ever does.
    const auto settled = _settled.copy();
    // Gems before k keep their index; those behind it move up by one.
    for (size_t i = static_cast<size_t>(k) + 1; i < settled.size(); ++i)
        rearrangeGemToIndex(settled[i].get(), static_cast<int>(i));
}

// Reached when a gem has finished its rise, including a rise that rearrangeGemToIndex started
// anew. The checks for a triple and for a full tray are made here, not at the pick, so both follow
// what the player sees.
void GemsPoolLayer::insertActionDidFinished(fe::Node* node) {
    auto* gem = dynamic_cast<GemNode*>(node);
    if (!gem) return;
    fe::RefPtr<GemNode> keep(gem);
    if (gem->getParent() != _gemContainer.get()) {
        // Kept running: a vanishing gem goes on fading in the container.
        const int z = gem->getLocalZOrder();
        gem->removeFromParentAndCleanup(false);
        _gemContainer->addChild(gem, z);
    }
    bounce();
    setDegree(static_cast<int>(_settled.size()), true);

    const int colour = gem->getGemColor();
    const std::vector<int> triple = TrayRules::firstTriple(coloursOf(_settled), colour);
    if (!triple.empty()) {
        std::vector<fe::RefPtr<GemNode>> three;
        // The gems are fetched before the first one vanishes, since vanish takes them out of
        // _settled and would shift the indexes.
        for (int i : triple) three.emplace_back(_settled.at(static_cast<size_t>(i)));
        // All three must carry the disappear action before any slot is handed on; otherwise
        // handSlotOn could pass a slot to another gem of the same triple.
        for (auto& g : three) vanish(g.get());
        for (auto& g : three) handSlotOn(g.get());
        gemsClearUp(three[1]->getPosition());
    }
    // A triple has left _settled by now, so a gem that completes one in the last free place does
    // not lose the game.
    if (TrayRules(_capacity, coloursOf(_settled)).isFull() && _gameLayer)
        _gameLayer->checkGameLose();
}

// Usually there is nothing to do, as addGemNode has already freed the slots. Example: A, B, C and
// D of one colour are picked in that order, so A, B and C give up their slots and D gets one. If D
// lands before C, then A, B and D vanish, and D's slot passes to C.
void GemsPoolLayer::handSlotOn(GemNode* vanishing) {
    const long slot = _slots.indexOf(vanishing);
    if (slot < 0) return;
    // A gem that overtook an earlier one of its colour in the air can settle into a triple
    // whose slots were freed by other gems. The slot then passes to one of those, which
    // stays on the tray, so the slots only ever name gems that are still there.
    for (GemNode* gem : _owned) {
        if (gem->getGemColor() != vanishing->getGemColor() || _slots.contains(gem) ||
            gem->getActionByTag(GemActionTagDisappear))
            continue;
        fe::RefPtr<GemNode> keep(vanishing);
        _slots.erase(static_cast<size_t>(slot));
        // The same index with the same colour, so the order of colours in the slots is unchanged.
        _slots.insert(static_cast<size_t>(slot), gem);
        return;
    }
    FE_ASSERT(false, "a vanishing gem keeps its slot: no gem of its colour to take it over");
}

// The moves go to fixed points, not by distances, so a bounce cut short by the next one still ends
// at rest. The container's rest is (0, 0), and the settled gems ride along as its children.
void GemsPoolLayer::bounce() {
    const fe::Point h = coverHome();
    _trayCover->stopAllActions();
    _trayCover->runAction(fe::Sequence::create(easedMove(0.1f, h - fe::Point(0, 2)),
                                               easedMove(1.0f / 15, h + fe::Point(0, 1)),
                                               easedMove(1.0f / 15, h)));
    _gemContainer->stopAllActions();
    _gemContainer->runAction(fe::Sequence::create(easedMove(0.1f, fe::Point(0, -2)),
                                                  easedMove(1.0f / 15, fe::Point(0, 4)),
                                                  easedMove(1.0f / 15, fe::Point(0, 0))));
}

// The gem leaves _settled at once, so the count and later triples no longer include it, but it
// stays in _owned until its fade is over. If the particle effect can't be created, the gem
// vanishes without it.
void GemsPoolLayer::vanish(GemNode* gem) {
    _settled.eraseObject(gem);
    gem->runAction(DisappearAction(gem, this, &GemsPoolLayer::disappearActionDidFinished));
    if (fe::ParticleSystem* crush = fe::ParticleSystemQuad::create(
            formatted("particle/gem_crush_%d.plist", gem->getGemColor()))) {
        crush->setPosition(gem->getPosition());
        crush->setScale(0.5f);
        crush->setAutoRemoveOnFinish(true);
        addChild(crush, kCrushZ);
    }
}

// A clear within kComboWindowMillis of the last one, or with the marker in _lastClearTime,
// continues the combo; any other starts again at 1. A clear is worth ten times the count, so three
// in a row give 10 + 20 + 30 = 60. The marker serves for one clear, since the time is overwritten
// here.
void GemsPoolLayer::gemsClearUp(const fe::Point& point) {
    const double now = GetCurrentTimeUTC();
    if (_lastClearTime == kComboMarker || now - _lastClearTime < kComboWindowMillis)
        ++_comboCount;
    else
        _comboCount = 1;
    const int score = _comboCount * 10;
    if (_gameLayer) _gameLayer->clearupGems(score, point);
    _lastClearTime = now;

    AudioManager::sharedManager()->playEffect(
        formatted("audio/gem_dispel_%d.mp3", std::min(_comboCount, kMaxDispelSound)));
    showScorePop(score, point);
    if (_comboCount % 2 == 0) showComboBadge(_comboCount, point);
}

void GemsPoolLayer::showScorePop(int score, const fe::Point& point) {
    fe::LabelAtlas* pop =
        fe::LabelAtlas::create(std::to_string(score), "game/score-pop-font.png", 20, 30, '0');
    if (!pop) return;
    pop->setAnchorPoint(fe::Point(0.5f, 0.5f));
    pop->setPosition(point - fe::Point(0, 10));
    addChild(pop, kPopZ);
    auto* rise = fe::Sequence::create(
        fe::EaseOut::create(fe::MoveTo::create(0.6f, point + fe::Point(0, 33)), 2.0f),
        fe::EaseIn::create(fe::MoveTo::create(0.25f, point + fe::Point(0, 48)), 2.0f));
    // The wait equals the first part of the rise, so the number fades during the last 0.25 s of
    // its way up.
    auto* fade = fe::Sequence::create(fe::DelayTime::create(0.6f), fe::FadeOut::create(0.25f));
    pop->runAction(
        fe::Sequence::create(fe::Spawn::create(rise, fade),
                             fe::CallFuncN::create(this, &GemsPoolLayer::removeNodeAfterAction)));
}

// Called for even counts: a combo of 4 shows badge 2, and from 18 on it stays at badge 9. The
// badge removes itself after 0.25 + 0.6 + 0.15 = 1 s.
void GemsPoolLayer::showComboBadge(int combo, const fe::Point& point) {
    fe::Sprite* badge = fe::Sprite::createWithSpriteFrameName(
        formatted("game-comb-%d.png", std::min(combo / 2, kMaxComboBadge)));
    if (!badge) return;
    badge->setAnchorPoint(fe::Point(0.5f, 0.5f));
    badge->setPosition(point - fe::Point(0, 40));
    badge->setScale(0);
    addChild(badge, kPopZ);
    badge->runAction(fe::Sequence::create(
        fe::EaseOut::create(fe::Spawn::create(fe::ScaleTo::create(0.25f, 1.0f),
                                              fe::MoveBy::create(0.25f, fe::Point(0, 5))),
                            2.0f),
        fe::MoveBy::create(0.6f, fe::Point(0, 24)),
        fe::Spawn::create(fe::MoveBy::create(0.15f, fe::Point(0, 6)), fe::FadeOut::create(0.15f)),
        fe::CallFuncN::create(this, &GemsPoolLayer::removeNodeAfterAction)));
}

void GemsPoolLayer::disappearActionDidFinished(fe::Node* node) {
    auto* gem = dynamic_cast<GemNode*>(node);
    if (!gem) return;
    // The parent and _owned both give up the gem below, while this call still comes from the gem's
    // own action.
    fe::RefPtr<GemNode> keep(gem);
    setDegree(static_cast<int>(_settled.size()), true);
    gem->removeFromParent();
    _owned.eraseObject(gem);
    // The gaps close only now, after the fade, so neighbours don't slide over a gem that is still
    // vanishing.
    rearrangeNodes();
}

void GemsPoolLayer::removeNodeAfterAction(fe::Node* node) {
    if (node) node->removeFromParent();
}

void GemsPoolLayer::rearrangeNodes() {
    // The laser takes gems off without moving anything; closing the gaps is when the
    // needle too comes to show what is left.
    setDegree(static_cast<int>(_settled.size()), true);
    // Gems still in the air are not in this list; they get their place when they land.
    const auto settled = _settled.copy();
    for (size_t i = 0; i < settled.size(); ++i)
        rearrangeGemToIndex(settled[i].get(), static_cast<int>(i));
}

void GemsPoolLayer::rearrangeGemToIndex(GemNode* gem, int index) {
    if (!gem) return;
    const fe::Point target = GetGemPositionInPool(index);
    if (gem->getActionByTag(GemActionTagInsert)) {
        // Still rising: it rises to the new place instead and settles there.
        gem->stopAllActions();
        // The rise has to be replaced by another rise: a plain shift would lose the call to
        // insertActionDidFinished, and with it the move into the container and the check for a
        // triple.
        gem->runAction(InsertAction(gem, target, this, &GemsPoolLayer::insertActionDidFinished));
        return;
    }
    // Standing there is enough only when no shift elsewhere is under way.
    if (gem->getPosition() == target && !gem->getActionByTag(GemActionTagRearrange)) return;
    gem->stopAllActions();
    gem->runAction(RearrangeAction(gem, target, this, &GemsPoolLayer::rearrangeActionDidFinished));
}

// Works for a gem at any stage, but moves no neighbour and leaves the needle alone; the caller
// closes the gaps with rearrangeNodes.
void GemsPoolLayer::removeNode(GemNode* gem) {
    if (!gem) return;
    fe::RefPtr<GemNode> keep(gem);
    _slots.eraseObject(gem);
    _settled.eraseObject(gem);
    _owned.eraseObject(gem);
    gem->removeFromParent();
}

// Draws a slot, not a colour, so a colour with more gems is likelier: with slots 1, 1, 2, colour 1
// comes up two times in three. Gems of a triple that has given up its slots can't be chosen. The
// result is in reverse tray order, and empty when no slot is taken.
fe::RefVector<GemNode> GemsPoolLayer::getSomeGemsAndClear(bool clear) {
    fe::RefVector<GemNode> taken;
    if (_slots.empty()) return taken;
    const int colour = _slots.at(fe::random32() % _slots.size())->getGemColor();
    for (GemNode* gem : _slots)
        if (gem->getGemColor() == colour) taken.insert(0, gem);
    if (clear)
        for (GemNode* gem : taken) removeNode(gem);
    return taken;
}

void GemsPoolLayer::clear() {
    // Removes what was added during play, such as flying gems, score numbers and particles, and
    // keeps the five fixed parts. It walks a copy because a removal changes the list of children.
    for (auto& child : getChildren().copy()) {
        fe::Node* node = child.get();
        if (node == _trayBottom.get() || node == _trayCover.get() || node == _needle.get() ||
            node == _trayPanel.get() || node == _gemContainer.get())
            continue;
        node->removeFromParent();
    }
    _gemContainer->removeAllChildren();
    setDegree(0, false);
    _slots.clear();
    _settled.clear();
    _owned.clear();
    _lastClearTime = 0;
    _comboCount = 0;
}

void GemsPoolLayer::setTransparentMode(bool on) {
    const unsigned char opacity = on ? kTransparentOpacity : 255;
    // Goes by _owned, so gems in flight fade along with the settled ones.
    for (GemNode* gem : _owned) gem->runAction(fe::FadeTo::create(2.0f / 15, opacity));
}

// count is a number of gems, not an angle. An unchanged count returns early, which lets a swing
// under way finish although several call-backs report the same number.
void GemsPoolLayer::setDegree(int count, bool animated) {
    if (count == _needleDegree) return;
    const bool wentDown = count < _needleDegree;
    _needleDegree = count;
    _needle->stopAllActions();
    // −35° for an empty tray, +35° for seven gems; positive turns clockwise.
    const float angle = static_cast<float>(count) * 10 - 35;
    if (!animated) {
        _needle->setRotation(angle);
        _needle->setPosition(pointerPositionWithRotate(angle));
        return;
    }
    // Nine damped swings: it stops 5° short, swings 3.5° past, and so on.
    float swing = wentDown ? 5.0f : -5.0f;
    // Starts from where the needle is now, so a swing cut short goes on without a jump.
    float from = _needle->getRotation();
    std::vector<fe::FiniteTimeAction*> steps;
    for (int i = 0; i < 9; ++i) {
        const float to = angle + swing;
        // At 180° a second plus 0.12 s: going from no gems to one, the needle first turns from
        // −35° to −30° in 5 / 180 + 0.12, about 0.15 s.
        const float seconds = std::fabs(from - to) / 180 + 0.12f;
        steps.push_back(
            fe::Spawn::create(fe::RotateTo::create(seconds, to),
                              fe::MoveTo::create(seconds, pointerPositionWithRotate(to))));
        // Turns the direction round and shrinks the swing: 5, 3.5, 2.45 and so on, down to about
        // 0.3° at the ninth.
        swing *= -0.7f;
        from = to;
    }
    _needle->runAction(fe::Sequence::create(steps));
}

// Gives the pivot, not the picture. Taking off three heights cancels the anchor of −3, so the
// upright needle's lower edge is 16 above the panel's position. The pivot rises with the tilt, by
// 7 points at 35° either way.
fe::Point GemsPoolLayer::pointerPositionWithRotate(float angle) const {
    const fe::Point panel = _trayPanel->getPosition();
    return fe::Point(
        panel.x, panel.y + 16 + std::fabs(angle) / 35 * 7 - 3 * _needle->getContentSize().height);
}

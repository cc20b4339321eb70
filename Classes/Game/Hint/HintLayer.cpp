/*
 * Polls the board and tray every frame and compares them with the last reading; a difference
 * restarts the checker on a position rebuilt from that reading. The checker then gets its share of
 * the frame, and its verdict drives the lost message and any waiting hint. A hint request only
 * marks the hint as pending if the search is still running, and update() shows it later. Gems are
 * known by one index shared by _gems, _index, _colours and the deal board, fixed when a new tree
 * is seen.
 */
#include "HintLayer.h"

#include "DelayTime.h"
#include "Director.h"
#include "FadeIn.h"
#include "FadeOut.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "HintChooser.h"
#include "LocalizedString.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "Repeat.h"
#include "ScaleTo.h"
#include "Sequence.h"

namespace {

constexpr float kPulseGrowth = 1.2f;
constexpr int kMessageZOrder = 10;

}  // namespace

HintLayer::HintLayer(GemsLayer* board, GemsPoolLayer* pool, DealChecker::Budget budget)
    : _board(board), _pool(pool), _checker(budget) {}

HintLayer* HintLayer::create(GemsLayer* board, GemsPoolLayer* pool, DealChecker::Budget budget) {
    auto* layer = new HintLayer(board, pool, budget);
    if (layer->init()) {
        // From here the autorelease pool owns the layer, so the caller must retain it or add it to
        // a parent.
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool HintLayer::init() {
    // Null board or pool is refused here, since the other methods use both unchecked.
    if (!_board || !_pool || !fe::Layer::init()) return false;
    const fe::Size screen = fe::Director::getInstance().getWinSize();
    _message = fe::LabelTTF::create(LocalizedString(kNoWinningMoveKey, nullptr), "Marker Felt", 34);
    _message->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _message->setPosition(fe::Point(screen.width / 2, screen.height * 0.62f));
    _message->setVisible(false);
    addChild(_message.get(), kMessageZOrder);
    return true;
}

void HintLayer::onEnter() {
    fe::Layer::onEnter();
    fe::NotificationCenter::getInstance()->addObserver(this, &HintLayer::hintPosted,
                                                       kHintNotification);
    scheduleUpdate();
}

void HintLayer::onExit() {
    unscheduleUpdate();
    // Undoes onEnter, so no request is delivered to a layer that has left the stage.
    fe::NotificationCenter::getInstance()->removeObserver(this, kHintNotification);
    fe::Layer::onExit();
}

void HintLayer::hintPosted(fe::Ref*) {
    requestHint();
}

void HintLayer::startAttempt(GemTree* tree) {
    // Comes first because it consults the old _index and _colours to decide whether the gem gets
    // its size back.
    stopPulse();
    _tree = tree;
    _gems.clear();
    _index.clear();
    _dealBoard.reset();
    // Left empty, so the first reading of a board with gems counts as a change and starts the
    // search.
    _colours.clear();
    _tray.clear();
    _hintUsed = _hintPending = _hintProven = _lostShown = false;
    _picks = 0;
    _message->stopAllActions();
    _message->setVisible(false);
    // The search points into the old deal board, so it must be gone before the next step.
    _checker.stop();
    if (!tree) return;
    std::vector<GemPlace> places;
    for (int floor = 0; floor < tree->getFloorCount(); ++floor)
        for (GemNode* gem : tree->getGemsArray(floor)) {
            // The index is taken before the push, so it equals the gem's place in both _gems and
            // places.
            _index[gem] = static_cast<int>(_gems.size());
            _gems.pushBack(gem);
            places.push_back({gem->getGemFloor(), gem->getGemX(), gem->getGemY()});
        }
    if (places.size() > static_cast<size_t>(DealBoard::kMaxGems)) {
        fe::log("HintLayer: %zu gems are more than the search can follow; no hints this attempt",
                places.size());
        // Marks the hint as spent so requests return false; with no deal board, update() also
        // stops early.
        _hintUsed = true;
        return;
    }
    _dealBoard = DealBoard::fromLayout(places);
}

bool HintLayer::readPosition() {
    // Gems start as gone, and those still in the tree overwrite the -1 with their present colour,
    // so a repaint shows up as a change as well as a pick.
    std::vector<int> colours(_gems.size(), -1);
    for (int floor = 0; floor < _tree->getFloorCount(); ++floor)
        for (GemNode* gem : _tree->getGemsArray(floor)) {
            auto found = _index.find(gem);
            if (found != _index.end())
                colours[static_cast<size_t>(found->second)] = gem->getGemColor();
        }
    std::vector<int> tray;
    for (GemNode* gem : _pool->gems()) tray.push_back(gem->getGemColor());
    if (colours == _colours && tray == _tray) return false;
    _colours = std::move(colours);
    _tray = std::move(tray);
    return true;
}

DealPosition HintLayer::position() const {
    std::vector<int> dealt(_colours.size(), 0);
    // Colours serve as array indexes, so the -1 of a missing gem becomes 0. That colour has no
    // effect, as the gem is taken off below.
    for (size_t g = 0; g < _colours.size(); ++g) dealt[g] = std::max(0, _colours[g]);
    DealPosition now(*_dealBoard, dealt);
    for (size_t g = 0; g < _colours.size(); ++g)
        if (_colours[g] < 0) now.takeOff(static_cast<int>(g));
    TrayCounts counts;
    for (int c : _tray)
        if (c >= 0 && c <= TrayCounts::kMaxColour) counts.add(c);
    // Set from the reading, because takeOff() leaves the tray alone.
    now.setTray(counts);
    return now;
}

void HintLayer::update(float) {
    GemTree* tree = _board->getGemTree();
    // A different tree object is what marks a new attempt.
    if (tree != _tree.get()) startAttempt(tree);
    if (!_tree || !_dealBoard) return;
    if (readPosition()) {
        ++_picks;
        // A hinted gem comes from _gems and is dropped when the attempt changes, so this lookup
        // finds an existing entry.
        if (_hinted && _colours[static_cast<size_t>(_index[_hinted.get()])] < 0) stopPulse();
        // A full tray ends the attempt; what the search would say no longer matters.
        if (!_pool->isAvailable()) {
            // Stopping also resets the verdict to Unknown, so a full tray does not bring up the
            // lost message.
            _checker.stop();
        } else {
            _checker.restart(position());
        }
    }
    _checker.step();
    // The verdict stays Lost on later frames; the flag keeps the message from starting again.
    if (_checker.verdict() == Verdict::Lost && !_lostShown) showLost();
    // A pick made while the hint waits restarts the search above, so the hint answers for the
    // present position and not the one it was requested on.
    if (_hintPending && !_checker.searching()) showHint();
}

bool HintLayer::requestHint() {
    if (_hintUsed || !_dealBoard || !_pool->isAvailable()) return false;
    _hintUsed = true;
    _hintPending = true;
    // The search may already know; else the hint waits for its answer or its budget.
    if (!_checker.searching()) showHint();
    // showHint() clears the flag when it has no pick to suggest, so this can be false even after
    // the lines above.
    return _hintUsed;
}

void HintLayer::showHint() {
    _hintPending = false;
    if (_colours.empty()) return;
    // The change count is the seed: asking twice with nothing changed gives the same heuristic
    // pick.
    const Hint hint = HintChooser::choose(_checker, position(), _picks);
    if (hint.gem < 0) {
        _hintUsed = false;  // nothing to suggest: the hint stays for later
        return;
    }
    stopPulse();
    _hinted = _gems.at(static_cast<size_t>(hint.gem));
    _hintProven = hint.proven;
    // The resting size is taken from the gem's origin, not its current scale, which another action
    // may have altered.
    const float home = _hinted->originScale();
    // Two repeats of growing and shrinking make four parts, 0.25 seconds each for a one-second
    // pulse.
    const float half = kPulseSeconds / 4;
    fe::Action* pulse =
        fe::Repeat::create(fe::Sequence::create(fe::ScaleTo::create(half, home * kPulseGrowth),
                                                fe::ScaleTo::create(half, home)),
                           2);
    pulse->setTag(kPulseTag);
    _hinted->runAction(pulse);
    fe::log("HintLayer: hint at gem {floor:%d, x:%d, y:%d}%s", _hinted->getGemFloor(),
            _hinted->getGemX(), _hinted->getGemY(), hint.proven ? ", proven" : "");
}

GemNode* HintLayer::hintedGem() const {
    // _hinted outlives the pulse, so the tagged action is what tells whether the gem is still
    // pulsing.
    return _hinted && _hinted->getActionByTag(kPulseTag) ? _hinted.get() : nullptr;
}

void HintLayer::stopPulse() {
    if (!_hinted) return;
    // Stopping midway can leave the gem enlarged, hence the reset below.
    _hinted->stopActionByTag(kPulseTag);
    // Still on the board: back to its size there. A picked gem is the tray's to size.
    auto found = _index.find(_hinted.get());
    if (found != _index.end() && static_cast<size_t>(found->second) < _colours.size() &&
        _colours[static_cast<size_t>(found->second)] >= 0)
        _hinted->setScale(_hinted->originScale());
    _hinted = nullptr;
}

void HintLayer::showLost() {
    _lostShown = true;
    fe::log("HintLayer: no winning move left");
    _message->setVisible(true);
    // Starts transparent so the fade-in has no flash; the whole message takes 0.3 + 3 + 0.3
    // seconds.
    _message->setOpacity(0);
    _message->runAction(fe::Sequence::create(fe::FadeIn::create(0.3f),
                                             fe::DelayTime::create(kMessageSeconds),
                                             fe::FadeOut::create(0.3f)));
}

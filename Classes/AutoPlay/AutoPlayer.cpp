#include "AutoPlayer.h"

#include "BuyItemPopupLayer.h"
#include "Director.h"
#include "EventRecorder.h"
#include "GameOverPopupLayer.h"
#include "GamePlayLayer.h"
#include "GameScene.h"
#include "GameToolsLayer.h"
#include "GemNode.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "ItemIconLayer.h"
#include "LaunchLayer.h"
#include "LevelDetailPopupLayer.h"
#include "LevelRecord.h"
#include "LevelSprite.h"
#include "LevelWinPopupLayer.h"
#include "LifeSprite.h"
#include "Log.h"
#include "Ref.h"
#include "Scene.h"
#include "TextureCache.h"
#include "ToolEffectLayer.h"
#include "TouchDispatcher.h"
#include "VisibleDeal.h"
#include "WheelLayer.h"

#include <algorithm>
#include <cstdio>

#ifdef __linux__
#include <unistd.h>
#endif

namespace {

// The process's resident memory in kilobytes, or 0 where it cannot be read.
long residentKilobytes() {
#ifdef __linux__
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return 0;
#endif
}

// The bot's own touch, apart from a script's (0) and a test's (1).
constexpr int kTouchId = 7;
// A lucky wheel once a day, as a player would come back for it.
constexpr double kWheelInterval = 86400;
// After Start, the wheel's answer and its turn are over within this many seconds.
constexpr double kWheelPatience = 10;
// Now and then: the chance, per pick, of reaching for a booster though no pick fills the
// tray.
constexpr double kBoosterChance = 0.005;

// On stage and drawn: the node and every parent visible, the whole chain running.
bool isShown(const fe::Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const fe::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The last node of the class shown in the tree, in drawing order: the one on top.
template <typename T>
T* topmostShown(fe::Node* root) {
    T* found = nullptr;
    if (!root || !root->isVisible()) return nullptr;
    if (auto* t = dynamic_cast<T*>(root); t && isShown(t)) found = t;
    for (fe::Node* child : root->getChildren())
        if (T* deeper = topmostShown<T>(child)) found = deeper;
    return found;
}

// The node's box on the screen.
fe::Rect screenBox(const fe::Node* node) {
    const fe::Size s = node->getContentSize();
    const fe::Point a = node->convertToWorldSpace(fe::Point()),
                    b = node->convertToWorldSpace(fe::Point(s.width, s.height));
    return fe::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y));
}

fe::Point middleOf(const fe::Node* node) {
    const fe::Rect box = screenBox(node);
    return fe::Point(box.getMidX(), box.getMidY());
}

bool onScreen(fe::Point p) {
    const fe::Size win = fe::Director::getInstance().getWinSize();
    return p.x > 0 && p.y > 0 && p.x < win.width && p.y < win.height;
}

}  // namespace

AutoPlayer::AutoPlayer(int levels, bool boosters, uint64_t seed)
    : _levels(levels), _boosters(boosters), _rng(seed ? seed : 1) {}

AutoPlayer::~AutoPlayer() {
    stop();
}

void AutoPlayer::start() {
    _started = true;
    _lastProgress = now();
    fe::Director::getInstance().setInputHook([this] { onFrame(); });
}

void AutoPlayer::stop() {
    if (!_started) return;
    _started = false;
    fe::Director::getInstance().setInputHook(nullptr);
}

double AutoPlayer::now() const {
    return fe::Director::getInstance().getVirtualTime();
}

double AutoPlayer::uniform() {
    // SplitMix64: the bot's own numbers, so its choices leave the game's deals alone.
    uint64_t z = (_rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) / double(uint64_t{1} << 53);
}

std::string AutoPlayer::summaryLine() const {
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: %d levels played, %d won, %d lost, %d stars%s",
                  _summary.played, _summary.won, _summary.lost, _summary.stars,
                  _summary.stuck ? ", stuck" : "");
    return line;
}

void AutoPlayer::onFrame() {
    if (_done) return;
    fe::TouchDispatcher* touches = fe::Director::getInstance().getTouchDispatcher();
    if (!_gesture.empty()) {
        const Step step = _gesture.front();
        _gesture.pop_front();
        switch (step.phase) {
            case Phase::Began:
                touches->handleTouchBegan(kTouchId, step.at);
                break;
            case Phase::Moved:
                touches->handleTouchMoved(kTouchId, step.at);
                break;
            case Phase::Ended:
                touches->handleTouchEnded(kTouchId, step.at);
                break;
        }
        return;
    }
    if (now() - _lastProgress > kStuckSeconds) {
        finish(true);
        return;
    }
    if (now() < _nextLook) return;
    _nextLook = now() + (look() ? kPickInterval : kLookInterval);
}

void AutoPlayer::tap(fe::Point at) {
    // Down in one frame, up in the next, as a finger.
    _gesture.push_back({Phase::Began, at});
    _gesture.push_back({Phase::Ended, at});
}

bool AutoPlayer::tapNode(const fe::Node* node) {
    if (!isShown(node)) return false;
    const fe::Point at = middleOf(node);
    if (!onScreen(at)) return false;
    tap(at);
    return true;
}

void AutoPlayer::drag(fe::Point from, fe::Point to, int frames) {
    _gesture.push_back({Phase::Began, from});
    for (int i = 1; i <= frames; ++i)
        _gesture.push_back({Phase::Moved, from + (to - from) * (float(i) / float(frames))});
    _gesture.push_back({Phase::Ended, to});
}

bool AutoPlayer::look() {
    fe::Scene* scene = fe::Director::getInstance().getRunningScene();
    if (!scene) return false;
    if (lookAtPopups(scene)) return true;
    GameScene* game = topmostShown<GameScene>(scene);
    if (!game) return false;
    if (GamePlayLayer* play = game->gameLayer(); play && isShown(play)) return lookAtPlay(play);
    if (LaunchLayer* map = game->launchLayer(); map && isShown(map)) return lookAtMap(map);
    return false;
}

bool AutoPlayer::lookAtPopups(fe::Node* scene) {
    // Offers come on top of everything: a pack of lives or of a booster is taken.
    if (auto* offer = topmostShown<BuyItemPopupLayer>(scene)) {
        tapNode(offer->mainButton());
        return true;
    }
    if (auto* wheel = topmostShown<WheelLayer>(scene)) {
        if (isShown(wheel->prizeBox()) && tapNode(wheel->prizeBox())) return true;
        // Start once; Close when the wheel has stood still a while (no answer, or the spin
        // had today), as a player would.
        const float turn = wheel->wheel() ? wheel->wheel()->getRotation() : 0;
        if (_wheelStarted != wheel) {
            _wheelStarted = wheel;
            _wheelStartedAt = now();
            tapNode(wheel->startButton());
        } else if (turn != _wheelTurn) {
            _wheelStartedAt = now();
        } else if (now() - _wheelStartedAt > kWheelPatience) {
            tapNode(wheel->closeButton());
        }
        _wheelTurn = turn;
        return true;
    }
    _wheelStarted = nullptr;
    if (auto* over = topmostShown<GameOverPopupLayer>(scene)) {
        if (!over->isAnimating()) tapNode(_boosters ? over->playOnButton() : over->giveUpButton());
        return true;
    }
    if (auto* result = topmostShown<LevelWinPopupLayer>(scene)) {
        LevelRecord* record = result->levelRecord();
        if (_countedResult != result && record) {
            _countedResult = result;
            // What the popup shows: the won or the lost layout, the stars lit and the score.
            const bool won = !isShown(result->failureBackground());
            countResult(record->levelModel() ? record->levelModel()->eid() : 0, won,
                        won ? record->star() : 0, record->score());
            if (_done) return true;
        }
        if (result->hasPendingChoice() || result->isAnimating()) return true;
        if (!tapNode(result->nextButton())) tapNode(result->retryButton());
        return true;
    }
    _countedResult = nullptr;
    if (auto* detail = topmostShown<LevelDetailPopupLayer>(scene)) {
        if (!detail->isAnimating()) tapNode(detail->playButton());
        return true;
    }
    return false;
}

bool AutoPlayer::lookAtPlay(GamePlayLayer* play) {
    GemsLayer* board = play->gemsLayer();
    GemsPoolLayer* tray = play->gemsPoolLayer();
    if (play->state() != GamePlayLayerStatePlaying || !board || !tray) return false;
    if (board->isStartAnimationRunning() || topmostShown<ToolEffectLayer>(play)) return false;
    if (!tray->isAvailable()) return false;
    if (!_deal.read(board, tray)) return false;
    GemNode* forced = nullptr;
    GemNode* pick = _deal.choose(_rng += 0x632BE59BD9B4E019ull, &forced);
    const bool safe = pick != nullptr;
    if (_boosters && (!safe || uniform() < kBoosterChance) && useBooster(play, !safe)) return true;
    if (!pick) pick = forced;  // every pick fills the tray: a player must still take one
    if (!pick) return false;
    const fe::Rect box = screenBox(pick);
    tap(fe::Point(box.getMidX(), box.getMidY()));
    return true;
}

bool AutoPlayer::useBooster(GamePlayLayer* play, bool rescue) {
    GameToolsLayer* tools = play->toolsLayer();
    if (!tools || !isShown(tools) || !tools->isEnable()) return false;
    // The laser empties a colour of the tray: the rescue when every pick would fill it.
    // Otherwise any booster open at this level, picked at random.
    std::vector<ItemIconLayer*> open;
    for (int i = 0; i < GameToolsLayer::kIconCount; ++i)
        if (ItemIconLayer* icon = tools->icon(i); icon && icon->isEnabled() && isShown(icon))
            open.push_back(icon);
    if (open.empty()) return false;
    ItemIconLayer* choice = open[static_cast<size_t>(uniform() * double(open.size()))];
    if (rescue && tools->icon(1) && tools->icon(1)->isEnabled()) choice = tools->icon(1);
    return tapNode(choice);
}

bool AutoPlayer::lookAtMap(LaunchLayer* map) {
    if (!map->isEntered() || map->isUnlockPending()) return false;
    // The wheel once a day, from the lives panel's button.
    if (now() - _lastWheelVisit > kWheelInterval) {
        if (auto* lives = topmostShown<LifeSprite>(map); lives && tapNode(lives->wheelButton())) {
            _lastWheelVisit = now();
            return true;
        }
    }
    LevelSprite* level = map->currentLevel();
    if (!level || !isShown(level)) return false;
    // A map still coasting is waited out: the button would move under the finger.
    const fe::Point at = middleOf(level);
    const bool coasting = std::abs(at.y - _lastLevelY) > 0.5f;
    _lastLevelY = at.y;
    if (coasting) return false;
    const fe::Size win = fe::Director::getInstance().getWinSize();
    // Clear of the lives panel above and the corner menu below.
    if (at.y > win.height * 0.1f && at.y < win.height * 0.85f) {
        tap(at);
        return true;
    }
    // Brings the level towards the middle, a third of a screen at most a stroke.
    const float dy = std::clamp(win.height / 2 - at.y, -win.height / 3, win.height / 3);
    const fe::Point from(win.width / 2, win.height / 2 - dy / 2);
    drag(from, from + fe::Point(0, dy), 20);
    return true;
}

void AutoPlayer::countResult(int level, bool won, int stars, int score) {
    ++_summary.played;
    (won ? _summary.won : _summary.lost) += 1;
    _summary.stars += stars;
    _lastProgress = now();
    fe::EventRecorder::record("autoplay_level", {{"level", level},
                                                 {"won", won},
                                                 {"stars", stars},
                                                 {"score", score},
                                                 {"played", _summary.played}});
    // A soak reads these: memory and live objects should stay flat from level to level.
    if (_summary.played % kHealthInterval == 0)
        fe::EventRecorder::record("autoplay_health",
                                  {{"played", _summary.played},
                                   {"rss_kb", residentKilobytes()},
                                   {"live_objects", fe::Ref::liveCount()},
                                   {"textures", fe::TextureCache::getInstance()->size()}});
    if (_summary.played >= _levels) finish(false);
}

void AutoPlayer::finish(bool stuck) {
    if (_done) return;
    _done = true;
    _summary.stuck = stuck;
    _gesture.clear();
    if (stuck) fe::log("AutoPlayer: no level ended in %.0f s; giving up", kStuckSeconds);
    fe::EventRecorder::record("autoplay", {{"played", _summary.played},
                                           {"won", _summary.won},
                                           {"lost", _summary.lost},
                                           {"stars", _summary.stars},
                                           {"stuck", stuck}});
    stop();
    if (_finished) _finished(*this);
}

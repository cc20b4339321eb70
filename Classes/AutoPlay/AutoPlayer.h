#pragma once
#include "Geometry.h"
#include "VisibleDeal.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace fe {
class Node;
}
class GamePlayLayer;
class LaunchLayer;

// A player inside the program that plays a number of levels through the real screens: on
// the map it taps the current level (dragging the map until it shows), then the level
// popup's Play; in a level it picks the gem the game's heuristic player would pick from
// the board as it shows (VisibleDeal), now and then (when asked to) reaching for a
// booster; on the result popup it taps Next or Retry, takes the lives offer and the
// wheel when they come. Every tap is a touch
// through the engine's touch dispatcher at the middle of a node on screen, and it reads
// only what a player could see: the nodes on stage, their boxes, colours and texts.
//
// It acts from the director's input hook, where a player's touches arrive. When the
// levels are played (or nothing has ended for a long time, "stuck") it calls the
// finished callback once and stops looking.
class AutoPlayer {
public:
    struct Summary {
        int played = 0, won = 0, lost = 0, stars = 0;
        bool stuck = false;
    };
    // Virtual seconds without the end of a level after which the bot gives up.
    static constexpr double kStuckSeconds = 1800;
    // A player's pace: between two picks, and between two looks at a screen that waits.
    static constexpr double kPickInterval = 0.25, kLookInterval = 0.1;
    // Every so many levels an "autoplay_health" event gives the resident memory and the
    // live engine objects.
    static constexpr int kHealthInterval = 10;

    AutoPlayer(int levels, bool boosters, uint64_t seed = 1);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Takes the director's input hook; stop() or the destructor gives it back.
    void start();
    void stop();
    void setFinishedCallback(std::function<void(const AutoPlayer&)> callback) {
        _finished = std::move(callback);
    }
    bool isFinished() const { return _done; }
    const Summary& summary() const { return _summary; }
    // "autoplay: 30 levels played, 24 won, 6 lost, 51 stars" (", stuck" when it gave up).
    std::string summaryLine() const;

private:
    enum class Phase { Began, Moved, Ended };
    struct Step {
        Phase phase;
        fe::Point at;
    };

    void onFrame();
    // One look at the screen: at most one gesture queued; false when nothing to do yet.
    bool look();
    bool lookAtPopups(fe::Node* scene);
    bool lookAtPlay(GamePlayLayer* play);
    bool lookAtMap(LaunchLayer* map);
    bool useBooster(GamePlayLayer* play, bool rescue);
    void countResult(int level, bool won, int stars, int score);
    void finish(bool stuck);

    void tap(fe::Point at);
    // Tap the middle of the node when it is on screen; false when it is not.
    bool tapNode(const fe::Node* node);
    void drag(fe::Point from, fe::Point to, int frames);
    double now() const;
    double uniform();

    int _levels;
    bool _boosters;
    uint64_t _rng;
    bool _started = false, _done = false;
    Summary _summary;
    std::function<void(const AutoPlayer&)> _finished;
    std::deque<Step> _gesture;  // one step a frame
    double _nextLook = 0;
    double _lastProgress = 0;
    VisibleDeal _deal;
    const fe::Node* _countedResult = nullptr;  // the result popup already counted
    const fe::Node* _wheelStarted = nullptr;   // the wheel whose Start was tapped
    double _wheelStartedAt = 0;                // or when it was last seen turning
    float _wheelTurn = 0;
    double _lastWheelVisit = -1e18;
    float _lastLevelY = -1e9f;  // where the current level's button was at the last look
};

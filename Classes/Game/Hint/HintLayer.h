#pragma once
#include "DealBoard.h"
#include "DealChecker.h"
#include "GemNode.h"
#include "GemTree.h"
#include "LabelTTF.h"
#include "Layer.h"
#include "NotificationCenter.h"
#include "RefPtr.h"
#include "RefVector.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class GemsLayer;
class GemsPoolLayer;

// The solver on the play screen. It watches board and tray: after every change (a pick,
// a booster) it searches, a slice each frame, whether the attempt can still be won, and
// the first time it proves that it cannot it says so once. On request it gives the one
// hint of the attempt: a gem pulses for a second, a pick that keeps the deal winnable
// when the search has shown one, else the strong heuristic player's pick (claiming
// nothing). It never picks, scores, or touches lives and stars.
class HintLayer : public fe::Layer {
public:
    // The notification the H key and the runner's hint command post.
    static constexpr const char* kHintNotification = fe::kHintRequestNotification;
    static constexpr const char* kNoWinningMoveKey = "hint_no_winning_move";
    static constexpr int kPulseTag = 110;
    static constexpr float kPulseSeconds = 1.0f;
    static constexpr float kMessageSeconds = 3.0f;

    // Board and tray are not owned: the play screen that holds this layer holds them.
    static HintLayer* create(GemsLayer* board, GemsPoolLayer* pool,
                             DealChecker::Budget budget = {});
    std::string getClassName() const override { return "HintLayer"; }

    // The attempt's hint: true when it was given or will be once the search has its
    // answer; false when this attempt's hint is spent, or there is nothing to suggest
    // (every pick would fill the tray), which leaves it for later.
    bool requestHint();
    bool hintUsed() const { return _hintUsed; }
    // The gem the hint pulses, while it pulses; whether the search proved it.
    GemNode* hintedGem() const;
    bool hintProven() const { return _hintProven; }
    // What the search knows of the present position.
    Verdict verdict() const { return _checker.verdict(); }
    bool lostShown() const { return _lostShown; }
    fe::LabelTTF* messageLabel() const { return _message.get(); }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    HintLayer(GemsLayer* board, GemsPoolLayer* pool, DealChecker::Budget budget);
    bool init() override;

private:
    void hintPosted(fe::Ref*);
    // A new tree is a new attempt: the board is read anew, the hint comes back.
    void startAttempt(GemTree* tree);
    // Reads board and tray; true when they changed since the last frame.
    bool readPosition();
    // The search's view of what was read: gems off the board taken off, the tray's counts.
    DealPosition position() const;
    void showHint();
    void showLost();
    void stopPulse();

    GemsLayer* _board;     // not owned
    GemsPoolLayer* _pool;  // not owned
    DealChecker _checker;
    fe::RefPtr<GemTree> _tree;
    fe::RefVector<GemNode> _gems;  // the attempt's gems in board order
    std::unordered_map<const GemNode*, int> _index;
    std::optional<DealBoard> _dealBoard;
    std::vector<int> _colours;  // per gem; −1 once off the board
    std::vector<int> _tray;     // colours on the tray, in slot order
    bool _hintUsed = false;
    bool _hintPending = false;
    bool _hintProven = false;
    bool _lostShown = false;
    uint64_t _picks = 0;  // changes seen this attempt, to vary the heuristic's tie-breaks
    fe::RefPtr<GemNode> _hinted;
    fe::RefPtr<fe::LabelTTF> _message;
};

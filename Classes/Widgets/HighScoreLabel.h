#pragma once
#include "CallFunc.h"
#include "LabelAtlas.h"
#include "Node.h"
#include "RefPtr.h"
#include "Sprite.h"

#include <string>

// The "high score" line of the result popup: the localized title picture and a white
// number that can count up to a new score in half a second, fast at first and slowing
// down. While counting, the number grows rightwards from where the final number will
// start, so the digits do not dance. Needs the text atlas (the title frame) loaded.
class HighScoreLabel : public fe::Node {
public:
    // Where the number stands: centred on this point, its baseline there.
    static constexpr float kNumberX = 296, kNumberY = 26;
    // How long a count-up takes, in seconds, and how often the number changes.
    static constexpr double kCountSeconds = 0.5;
    static constexpr float kTickSeconds = 0.05f;

    // Returns an autoreleased label, or nullptr (logged) when its pictures are missing.
    static HighScoreLabel* create();
    bool init() override;
    std::string getClassName() const override { return "HighScoreLabel"; }

    // Shows the score at once; a count-up still running stops, without its completion.
    void setScore(int score);
    int getScore() const { return _score; }
    // Counts from the score last set or counted to up to score, then calls done on the
    // target. The target is kept alive until the count ends, stops or the label is
    // cleaned up, so the completion never lands on a freed owner. A count-up still
    // running is replaced, together with its completion; without a target nothing is
    // called.
    void runScoreAnimation(int score, fe::Ref* target = nullptr, fe::SEL_CallFunc done = nullptr);
    template <class T>
    void runScoreAnimation(int score, T* target, void (T::*done)()) {
        runScoreAnimation(score, static_cast<fe::Ref*>(target),
                          static_cast<fe::SEL_CallFunc>(done));
    }
    bool isCounting() const;

    // Title and number take the opacity themselves; the label does not cascade it.
    void setOpacity(unsigned char opacity) override;
    // A label removed for good lets go of its completion's target: an owner holding the
    // label would otherwise keep itself alive through it.
    void cleanup() override;

    fe::Sprite* getTitle() const { return _title.get(); }
    fe::LabelAtlas* getNumber() const { return _number.get(); }

private:
    HighScoreLabel() = default;
    void scoreTick(float dt);
    void centreNumber();
    void stopCounting();

    fe::RefPtr<fe::Sprite> _title;
    fe::RefPtr<fe::LabelAtlas> _number;
    int _score = 0;
    int _previousScore = 0;
    double _startTime = 0;  // milliseconds, wall clock
    fe::RefPtr<fe::Ref> _doneTarget;
    fe::SEL_CallFunc _done = nullptr;
};

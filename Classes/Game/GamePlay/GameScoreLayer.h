#pragma once
#include "ClippingNode.h"
#include "IGamePlayLayer.h"
#include "LabelAtlas.h"
#include "Layer.h"
#include "RefPtr.h"
#include "ScoreStar.h"
#include "Sprite.h"

#include <array>
#include <string>

// The score column of the play screen: the attempt's score, a bar filling towards the
// third target and the three target stars. Points fly in as a particle trail and count
// only when they arrive; once the shake of the latest points has ended the owner is asked
// whether the level is won, so a level never ends before its last points are shown.
// Built hidden: what the game reads is the score, the targets passed and the win check.
class GameScoreLayer : public fe::Layer {
public:
    static constexpr int kScoreParticleTag = 100;

    // Returns an autoreleased, hidden, cleared panel.
    static GameScoreLayer* create();
    std::string getClassName() const override { return "GameScoreLayer"; }

    // Not owned; without one the panel reports nothing.
    void setGameLayer(IGamePlayLayer* layer) { _gameLayer = layer; }

    // The level's three target scores, ascending; stars 1 and 2 move to their heights.
    void setTarget(int t1, int t2, int t3);
    // The point on the bar that stands for a score (the top of the bar at the third
    // target).
    fe::Point getTargetPosition(int score) const;

    int currentScore() const { return _score; }
    // Targets passed, 0 to 3: the level's stars.
    int currentTarget() const { return _targetsPassed; }

    void setScore(int score);
    // Counts arrived points: the label shakes, the bar grows, a passed target lights.
    void addScore(int delta, fe::Node* particle);
    // A triple's points fly in from a point in the panel's coordinates.
    void addScoreWithParticle(int score, const fe::Point& from);

    void resetScoreLabelPosition();
    // Back to an empty score; points still flying vanish without counting.
    void clear();

    void particleAnimationDidFinished(fe::Node* particle, const std::string& text);
    void scoreAnimationDidFinished(fe::Node* node, fe::Node* particle);

    // For tests and the play screen's layout.
    ScoreStar* star(int index) const { return _stars[index].get(); }
    fe::LabelAtlas* scoreLabel() const { return _scoreLabel.get(); }
    fe::Sprite* barFill() const { return _barFill.get(); }

private:
    GameScoreLayer() = default;
    bool initPanel();
    float barHeight() const;

    fe::RefPtr<fe::Sprite> _labelBackground;
    fe::RefPtr<fe::LabelAtlas> _scoreLabel;
    fe::RefPtr<fe::Sprite> _barBack;
    fe::RefPtr<fe::Sprite> _barContent;
    fe::RefPtr<fe::Sprite> _barCover;
    fe::RefPtr<fe::ClippingNode> _barClip;
    fe::RefPtr<fe::Sprite> _barFill;
    std::array<fe::RefPtr<ScoreStar>, 3> _stars;
    std::array<fe::RefPtr<fe::Sprite>, 2> _targetMarks;
    IGamePlayLayer* _gameLayer = nullptr;  // not owned; set by the play screen
    // Only compared, never followed: the shake that matches it asks for the win check.
    fe::Node* _latestParticle = nullptr;
    int _score = -1;
    int _targetsPassed = 0;
    std::array<int, 3> _targetScores{};
};

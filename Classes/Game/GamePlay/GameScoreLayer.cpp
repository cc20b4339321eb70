/*
 * Draws the score panel and brings won points into it. addScoreWithParticle sends a node along a
 * curve with the points as text; when it lands, particleAnimationDidFinished reads them and
 * addScore updates the label, the bar and the stars. The label's shake ends in
 * scoreAnimationDidFinished, which asks the game layer for the win check only when the points
 * launched last have arrived. setTarget spreads the stars along the bar, and clear puts the panel
 * back to zero for a new attempt.
 */
#include "GameScoreLayer.h"

#include "Actions.h"
#include "FrameSprite.h"
#include "ImageHelper.h"
#include "Log.h"
#include "ParticleSystemQuad.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {
constexpr float kPanelWidth = 160, kPanelHeight = 440;
constexpr float kFlightSeconds = 1.0f;
}  // namespace

GameScoreLayer* GameScoreLayer::create() {
    auto* layer = new GameScoreLayer();
    if (!layer->initPanel()) {
        // The layer is not yet handed to the autorelease pool, so a failed one is deleted
        // directly.
        delete layer;
        return nullptr;
    }
    return fe::autoreleased(layer);
}

bool GameScoreLayer::initPanel() {
    if (!Layer::init()) return false;
    setContentSize(fe::Size(kPanelWidth, kPanelHeight));
    setVisible(false);

    _labelBackground = createFrameSprite("score-label-bg.png");
    _labelBackground->setAnchorPoint(fe::Point(0, 1));
    _labelBackground->setPosition(0, kPanelHeight);

    _scoreLabel = fe::LabelAtlas::create("", "game/score-font.png", 28, 63, '0');
    if (!_scoreLabel) return false;
    _scoreLabel->setAnchorPoint(fe::Point(0.5f, 0.5f));

    const fe::Size labelBackSize = _labelBackground->getContentSize();
    _barBack = createFrameSprite("score-panel-back.png");
    _barBack->setAnchorPoint(fe::Point(0, 1));
    _barBack->setPosition(0, _labelBackground->getPositionY() - labelBackSize.height - 15);

    _barContent = createFrameSprite("score-panel-content.png");
    _barContent->setAnchorPoint(fe::Point(0, 0));
    _barFill = createFrameSprite("score-panel-content.png");
    _barFill->setAnchorPoint(fe::Point(0, 0));
    // The fill sprite is the stencil and is not a child of the panel. It stands on its lower edge,
    // so scaling its height from 0 to 1 uncovers the coloured content from the bottom up.
    _barClip = fe::ClippingNode::create(_barFill.get());
    _barClip->setAlphaThreshold(0);
    _barClip->setAnchorPoint(fe::Point(0, 1));
    _barClip->setContentSize(_barContent->getContentSize());
    _barClip->setPosition(8, _barBack->getPositionY() - 10);
    _barClip->addChild(_barContent.get());

    _barCover = createFrameSprite("score-panel-cover.png");
    _barCover->setAnchorPoint(fe::Point(0, 1));
    _barCover->setPosition(2, _barBack->getPositionY());

    addChild(_labelBackground.get());
    addChild(_scoreLabel.get());
    addChild(_barBack.get());
    addChild(_barClip.get());
    addChild(_barCover.get());

    // All three stars start at the top of the bar. The third one stays there, and
    // getTargetPosition measures the other two down from it.
    const fe::Point starHome(_barBack->getPositionX() + _barBack->getContentSize().width - 2,
                             _barClip->getPositionY());
    for (int i = 0; i < 3; ++i) {
        _stars[i] = ScoreStar::create();
        _stars[i]->setTargetIndex(i);
        _stars[i]->setSpriteFrame(ImageHelper::scoreStarImageName(i + 1, false));
        _stars[i]->setAnchorPoint(fe::Point(0, 0.75f));
        _stars[i]->setPosition(starHome);
        addChild(_stars[i].get());
    }
    for (auto& mark : _targetMarks) {
        mark = createFrameSprite("score-panel-pointer.png");
        mark->setAnchorPoint(fe::Point(1, 0.5f));
        mark->setScaleX(0.55f);
        addChild(mark.get());
    }
    // This comes last because clear touches the label, the fill and the stars, which must all
    // exist by then.
    clear();
    return true;
}

float GameScoreLayer::barHeight() const {
    return _barContent->getContentSize().height;
}

void GameScoreLayer::setTarget(int t1, int t2, int t3) {
    if (t3 <= 0) fe::log("GameScoreLayer: third target %d is not positive; the bar stays full", t3);
    // The targets are stored before the stars move, because getTargetPosition divides by the third
    // one.
    _targetScores = {t1, t2, t3};
    _stars[0]->setPosition(getTargetPosition(t1));
    _stars[1]->setPosition(getTargetPosition(t2));
    const float markX = _barClip->getPositionX() + _barClip->getContentSize().width;
    for (int j = 0; j < 2; ++j) _targetMarks[j]->setPosition(markX, _stars[j]->getPositionY());
}

fe::Point GameScoreLayer::getTargetPosition(int score) const {
    const fe::Point top = _stars[2]->getPosition();
    const int t3 = _targetScores[2];
    // A broken level with no third target would divide by zero; its marks sit at the top.
    const float fraction = t3 > 0 ? static_cast<float>(score) / static_cast<float>(t3) : 1.0f;
    // With a bar 300 high and a third target of 3000, a score of 1000 has the fraction 1/3 and
    // sits 200 below the top.
    return fe::Point(top.x, top.y - (1.0f - fraction) * barHeight());
}

void GameScoreLayer::setScore(int score) {
    if (score == _score) return;
    _score = score;
    _scoreLabel->setString(std::to_string(score));
    // The new text may be wider or narrower, so the label is placed again after it is set.
    resetScoreLabelPosition();
}

void GameScoreLayer::resetScoreLabelPosition() {
    const float width = _scoreLabel->getContentSize().width;
    // The label is anchored at its centre, so adding half its width keeps its left edge at 15
    // however many digits it has.
    _scoreLabel->setPosition(width / 2 + 15, _labelBackground->getPositionY() -
                                                 _labelBackground->getContentSize().height / 2);
}

void GameScoreLayer::addScoreWithParticle(int score, const fe::Point& from) {
    // The points travel on the trail; without its effect file a bare node carries them,
    // so the player's points still arrive.
    fe::Node* particle = fe::ParticleSystemQuad::create("particle/score.plist");
    if (!particle) particle = fe::Node::create();
    particle->setPosition(from);
    // The tag lets clear find the points still in flight and remove them.
    addChild(particle, 2, kScoreParticleTag);

    // The trail aims at the upper edge of the filled part as it stands at launch: with a bar 400
    // high and a quarter filled, that is 300 below the top.
    const fe::Point to(_barClip->getPositionX() + _barClip->getContentSize().width / 2,
                       _barClip->getPositionY() - barHeight() * (1.0f - _barFill->getScaleY()));
    // The middle point has half the x and 1.3 times the y of the halfway point. From (300, 100) to
    // (20, 300) it is (80, 260), which bends the path to the left and upwards.
    fe::BezierConfig curve{from, fe::Point((to.x + from.x) / 2 * 0.5f, (to.y + from.y) / 2 * 1.3f),
                           to};
    const std::string text = std::to_string(score);
    particle->runAction(fe::Sequence::create(fe::BezierTo::create(kFlightSeconds, curve),
                                             fe::CallFuncN::create([this, text](fe::Node* node) {
                                                 particleAnimationDidFinished(node, text);
                                             })));
    // Each launch takes over this mark, so points that land while later ones are still flying do
    // not start the win check.
    _latestParticle = particle;
}

void GameScoreLayer::particleAnimationDidFinished(fe::Node* particle, const std::string& text) {
    // A bare carrier leaves the panel here at once, and the panel was its only holder;
    // the shake below still needs it to know whether these are the latest points.
    fe::RefPtr<fe::Node> keep(particle);
    if (auto* system = dynamic_cast<fe::ParticleSystem*>(particle)) {
        // A particle system only stops emitting here and leaves the panel once its remaining
        // particles are gone, so the trail fades out.
        system->stopSystem();
        system->setAutoRemoveOnFinish(true);
    } else if (particle) {
        particle->removeFromParent();
    }
    int points = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), points);
    // The whole text must be one number that fits an int: "120" counts as 120, while "12a" stops
    // at the letter and counts as 0.
    if (error != std::errc() || end != text.data() + text.size()) {
        fe::log("GameScoreLayer: points \"%s\" are not a number; counted as 0", text.c_str());
        points = 0;
    }
    addScore(points, particle);
}

void GameScoreLayer::addScore(int delta, fe::Node* particle) {
    setScore(_score + delta);

    // Stopping a shake that is still running also drops its call-back. The scale is reset because
    // the shake may have been cut off halfway, and the next one would start from the wrong size.
    _scoreLabel->stopAllActions();
    _scoreLabel->setScale(1.0f);
    // The call-back holds the particle, so no later particle can take its address while
    // this shake may still ask for the win check.
    fe::RefPtr<fe::Node> held(particle);
    _scoreLabel->runAction(fe::Sequence::create(ScoreStar::ScaleShakeAction(),
                                                fe::CallFuncN::create([this, held](fe::Node* node) {
                                                    scoreAnimationDidFinished(node, held.get());
                                                })));

    // The third star lights only above the third target, and that arrival already sent the bar to
    // full, so later points change just the label. The return also keeps the index into the
    // targets below 3.
    if (_targetsPassed >= 3) return;
    const int t3 = _targetScores[2];
    // The fraction stops at 1 so that the stencil does not grow beyond the bar when the score
    // passes the third target.
    const float filled =
        t3 > 0 ? std::min(static_cast<float>(_score) / static_cast<float>(t3), 1.0f) : 1.0f;
    _barFill->stopAllActions();
    _barFill->runAction(fe::EaseOut::create(fe::ScaleTo::create(0.2f, 1.0f, filled), 2.0f));
    // Passing means above the target; at most one star lights per arrival.
    if (_score > _targetScores[_targetsPassed]) {
        // With targets of 100 and 600, a first arrival of 700 points lights the first star, and
        // the second waits for the next arrival.
        _stars[_targetsPassed]->setHighlight(true, true);
        ++_targetsPassed;
    }
}

void GameScoreLayer::scoreAnimationDidFinished(fe::Node*, fe::Node* particle) {
    if (particle && particle == _latestParticle && _gameLayer) _gameLayer->checkGameWin();
}

void GameScoreLayer::clear() {
    // setScore ignores a score it already shows, so -1 makes sure that the 0 below is written to
    // the label even when the score was 0.
    _score = -1;
    _targetsPassed = 0;
    setScore(0);
    // A fill animation left running would go on scaling the bar after it was set to empty.
    _barFill->stopAllActions();
    _barFill->setScaleY(0);
    for (auto& star : _stars) star->setHighlight(false, false);
    while (fe::Node* flying = getChildByTag(kScoreParticleTag)) flying->removeFromParent();
    // The shake of points from before cannot stand for the new attempt's latest points.
    _latestParticle = nullptr;
}

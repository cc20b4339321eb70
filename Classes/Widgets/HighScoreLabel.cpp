#include "HighScoreLabel.h"

#include "GameData.h"
#include "Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

HighScoreLabel* HighScoreLabel::create() {
    auto* label = new HighScoreLabel();
    if (label->init()) return fe::autoreleased(label);
    label->release();
    return nullptr;
}

bool HighScoreLabel::init() {
    if (!fe::Node::init()) return false;
    _title = fe::Sprite::createWithSpriteFrameName("popup-tex-highscore.png");
    _number = fe::LabelAtlas::create("0123456789", "popup/popup-num-white.png", 18, 31, '0');
    if (!_title || !_number) {
        fe::log("HighScoreLabel: its title frame or number picture is missing");
        return false;
    }
    setContentSize(_title->getContentSize());
    _title->setAnchorPoint(fe::Point(0, 0));
    _title->setPosition(fe::Point(0, 0));
    addChild(_title.get());
    centreNumber();
    addChild(_number.get());
    return true;
}

void HighScoreLabel::centreNumber() {
    _number->setAnchorPoint(fe::Point(0.5f, 0));
    _number->setPosition(fe::Point(kNumberX, kNumberY));
}

void HighScoreLabel::stopCounting() {
    unschedule(&HighScoreLabel::scoreTick);
    // The target may be all that keeps this label alive (its owner, taken off stage):
    // it lets go at the end of the frame, not in the middle of this call.
    if (_doneTarget) {
        _doneTarget->retain();
        _doneTarget->autorelease();
        _doneTarget = nullptr;
    }
    _done = nullptr;
}

bool HighScoreLabel::isCounting() const {
    return isScheduled(static_cast<fe::SEL_SCHEDULE>(&HighScoreLabel::scoreTick));
}

void HighScoreLabel::setScore(int score) {
    // A count-up left running would overwrite this score with its own and then report an
    // end that no longer belongs to what is shown.
    stopCounting();
    _score = score;
    _number->setString(std::to_string(score));
    centreNumber();
}

void HighScoreLabel::runScoreAnimation(int score, fe::Ref* target, fe::SEL_CallFunc done) {
    stopCounting();
    _previousScore = _score;
    _score = score;
    _startTime = GetCurrentTimeUTC();
    // The left edge the final number will have once centred, so the count grows from it.
    _number->setString(std::to_string(score));
    _number->setAnchorPoint(fe::Point(0, 0));
    _number->setPosition(fe::Point(kNumberX - _number->getContentSize().width / 2, kNumberY));
    _number->setString(std::to_string(_previousScore));
    schedule(&HighScoreLabel::scoreTick, kTickSeconds);
    if (target && done) {
        _doneTarget = target;
        _done = done;
    }
}

void HighScoreLabel::scoreTick(float) {
    const double t = (GetCurrentTimeUTC() - _startTime) / 1000.0;
    if (t <= kCountSeconds) {
        const double part = std::sqrt(std::max(t, 0.0) / kCountSeconds);
        // The way from a far negative score to a high one does not fit in an int.
        const int64_t way = int64_t{_score} - _previousScore;
        const int shown = static_cast<int>(_previousScore + static_cast<int64_t>(way * part));
        _number->setString(std::to_string(shown));
        return;
    }
    const fe::RefPtr<fe::Ref> target = _doneTarget;
    const fe::SEL_CallFunc done = _done;
    setScore(_score);
    // Forgotten before the call, so the completion runs once even if it starts a new count.
    if (target && done) (target.get()->*done)();
}

void HighScoreLabel::cleanup() {
    fe::Node::cleanup();
    stopCounting();
}

void HighScoreLabel::setOpacity(unsigned char opacity) {
    fe::Node::setOpacity(opacity);
    if (_title) _title->setOpacity(opacity);
    if (_number) _number->setOpacity(opacity);
}

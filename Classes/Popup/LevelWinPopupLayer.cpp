/*
 * Runs a level's result from its layout through the entrance to the player's choice.
 * setLevelRecord arranges the won or lost view, and showInLayer reads the resulting visibility, so
 * the record belongs before the show. The entrance then follows two timed chains: the panel rises
 * and bounces while, separately, a delayed count-up leads on to the stars. Next and Retry start
 * the exit and store a member pointer in _pendingChoice; the exit's last callback takes the popup
 * off the map and then runs that choice.
 */
#include "LevelWinPopupLayer.h"

#include "Actions.h"
#include "LaunchLayer.h"
#include "Log.h"
#include "PopupActions.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kButtonZOrder = 2;
constexpr int kFailureZOrder = 1, kReasonZOrder = 2;
const fe::Point kNextOffset(0, -140);
const fe::Point kWonRetryOffset(0, -225);
const fe::Point kLostRetryOffset(0, -206);
const fe::Point kReasonOffset(0, -126);
const fe::Point kFailedTextPosition(255, 290);
constexpr const char* kReasonFont = "Marker Felt";
constexpr float kReasonFontSize = 28;

// The stencil shrinks for 8/30 s, about 0.27 s, while the panel arrives after 0.05 + 7/30, about
// 0.28 s. The closing is therefore over just before the callback at the end of the rise hides the
// mask.
constexpr float kStencilOpenScale = 228, kStencilClosedScale = 80;
constexpr float kCloseSeconds = 8.0f / 30;
constexpr float kRiseDelay = 0.05f;
constexpr float kRiseSeconds = 7.0f / 30;
constexpr float kBounceStepSeconds = 0.1f;
constexpr float kDropSeconds = 5.0f / 30;
constexpr float kRiseRate = 1.5f, kBounceRate = 2.0f;
const fe::Point kOvershoot(0, 31);
const fe::Point kSettle(0, -10);
const fe::Point kLift(0, 20);
constexpr float kSquashX = 1.02f, kSquashY = 0.98f;

fe::ActionInterval* easeIn(fe::ActionInterval* action, float rate = kBounceRate) {
    return popupactions::easedIn(action, rate);
}
fe::ActionInterval* easeOut(fe::ActionInterval* action, float rate = kBounceRate) {
    return popupactions::easedOut(action, rate);
}

}  // namespace

LevelWinPopupLayer* LevelWinPopupLayer::create() {
    auto* popup = new LevelWinPopupLayer();
    if (popup->init()) return fe::autoreleased(popup);
    // Gives up the reference held since new, as a failed popup never reaches the autorelease pool.
    popup->release();
    return nullptr;
}

bool LevelWinPopupLayer::init() {
    if (!LevelPopupLayer::init()) return false;
    // The base init has to build the contents before this check. initContents only skips a missing
    // button, and this turns the gap into a failed create, which is why later code uses both
    // buttons without a null check.
    if (!_nextButton || !_retryButton) {
        fe::log("LevelWinPopupLayer: the next or retry button's frames are missing");
        return false;
    }
    return true;
}

void LevelWinPopupLayer::initContents() {
    LevelPopupLayer::initContents();
    const fe::Point c = contentCentre();
    fe::Menu* buttons = menu();
    _nextButton =
        LevelNormalButton::createWithSpriteFrameNames("popup-btn-back.png", "popup-btn-next.png");
    if (_nextButton) {
        _nextButton->setPosition(c + kNextOffset);
        _nextButton->setCallback(handler(this, &LevelWinPopupLayer::nextSelect));
        buttons->addChild(_nextButton, kButtonZOrder);
    }
    _retryButton = LevelNormalButton::createWithSpriteFrameNames("popup-btn-retry-back.png",
                                                                 "popup-btn-retry.png");
    if (_retryButton) {
        _retryButton->setPosition(c + kWonRetryOffset);
        _retryButton->setCallback(handler(this, &LevelWinPopupLayer::retrySelect));
        buttons->addChild(_retryButton, kButtonZOrder);
    }
    _shareButton = createShareButton(handler(this, &LevelWinPopupLayer::shareSelect));
    // The share button is optional: without its frames the popup still works, so each later use
    // tests for null.
    if (_shareButton) buttons->addChild(_shareButton);

    _failureBackground = spriteWithFrameName("popup-failed-bg.png");
    _failureBackground->setPosition(c);
    fe::Sprite* failedText = spriteWithFrameName("popup-text-failed.png");
    failedText->setPosition(kFailedTextPosition);
    // As a child of the failure background, the text is placed in that sprite's coordinates and is
    // shown or hidden along with it.
    _failureBackground->addChild(failedText);
    _failureBackground->setVisible(false);
    contentLayer()->addChild(_failureBackground, kFailureZOrder);

    _reasonLabel = fe::LabelTTF::create("", kReasonFont, kReasonFontSize);
    _reasonLabel->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _reasonLabel->setPosition(c + kReasonOffset);
    _reasonLabel->setVisible(false);
    contentLayer()->addChild(_reasonLabel, kReasonZOrder);
}

void LevelWinPopupLayer::setLevelRecord(LevelRecord* record) {
    LevelPopupLayer::setLevelRecord(record);
    // The base has refused a null record and kept the old one, so the layout must stay as it was
    // too.
    if (!record) return;
    const bool won = record->isChallenged();
    showWonLayout(won);
    const fe::Point c = contentCentre();
    if (won) {
        // showWonLayout has just shown Next for any win; this narrows it. Level 399 still offers
        // Next, level 400 does not.
        const bool offerNext = record->eid() < kLastLevel;
        _nextButton->setVisible(offerNext);
        _nextButton->setEnabled(offerNext);
        _nextButton->setPosition(c + kNextOffset);
        // The popup is reused, so both branches place Retry: 225 points below the centre after a
        // win, 206 after a loss, where no Next button stands above it.
        _retryButton->setPosition(c + kWonRetryOffset);
    } else {
        _retryButton->setPosition(c + kLostRetryOffset);
        _reasonLabel->setString(record->description());
    }
}

void LevelWinPopupLayer::showWonLayout(bool won) {
    _nextButton->setVisible(won);
    highScoreLabel()->setVisible(won);
    starFront()->setVisible(won);
    starBack()->setVisible(won);
    for (int i = 0; i < kStarCount; ++i) star(i)->setVisible(won);
    if (_shareButton) _shareButton->setVisible(false);
    _failureBackground->setVisible(!won);
    _reasonLabel->setVisible(!won);
}

fe::Point LevelWinPopupLayer::belowScreen() const {
    const fe::Node* content = contentLayer();
    // With the anchor in the middle, a panel 400 points high is put at y = -200, so its top edge
    // just touches the bottom of the screen.
    return fe::Point(content->getPositionX(), -content->getContentSize().height / 2);
}

void LevelWinPopupLayer::showInLayer(fe::Node* map) {
    BasePopupLayer::showInLayer(map);
    // A choice left from an earlier show must not run when this one is closed.
    _pendingChoice = nullptr;
    setAnimating(true);
    // Stops a start still waiting from an earlier show, which would otherwise set off a second
    // count.
    stopActionByTag(kScoreStartActionTag);

    mask()->setVisible(true);
    fe::Sprite* stencil = this->stencil();
    stencil->stopAllActions();
    stencil->setScale(kStencilOpenScale);
    stencil->runAction(easeOut(fe::ScaleTo::create(kCloseSeconds, kStencilClosedScale), kRiseRate));

    const fe::Point c = contentCentre();
    fe::Node* content = contentLayer();
    content->stopAllActions();
    // The stopped actions may have left the panel squashed, for example at 1.02 by 0.98, so scale
    // and place are both set afresh.
    content->setScale(1);
    content->setPosition(belowScreen());
    // The steps last 0.05 + 7/30 + 4 x 0.1, about 0.68 s in all. That is less than kScoreDelay, so
    // the panel has settled before the count and the shakes begin.
    content->runAction(fe::Sequence::create({
        fe::DelayTime::create(kRiseDelay),
        easeIn(fe::MoveTo::create(kRiseSeconds, c), kRiseRate),
        fe::CallFunc::create(this, &LevelWinPopupLayer::exitActionChangeLayerCallback),
        easeOut(
            popupactions::moveAndScaleTo(kBounceStepSeconds, c + kOvershoot, kSquashX, kSquashY)),
        easeIn(popupactions::moveAndScaleTo(kBounceStepSeconds, c, 1, 1)),
        easeOut(fe::MoveTo::create(kBounceStepSeconds, c + kSettle)),
        easeIn(fe::MoveTo::create(kBounceStepSeconds, c)),
        fe::CallFunc::create(this, &LevelWinPopupLayer::enterActionDidFinished),
    }));

    // Next is hidden after a loss or the last level; it gets no entrance then, and any motion left
    // from an earlier show is stopped.
    if (_nextButton->isVisible())
        _nextButton->runAppearAction(kNextAppearDelay);
    else
        _nextButton->stopAllActions();
    _retryButton->runAppearAction(kRetryAppearDelay);
    closeButton()->runAppearAction(kCloseAppearDelay);

    highScoreLabel()->setScore(0);
    fe::Action* countLater = fe::Sequence::create({
        fe::DelayTime::create(kScoreDelay),
        fe::CallFunc::create(this, &LevelWinPopupLayer::runScoreActionCallback),
    });
    countLater->setTag(kScoreStartActionTag);
    runAction(countLater);

    for (int i = 0; i < kStarCount; ++i) {
        // reset() clears effects and motion but leaves the picture, so the plain picture needs its
        // own call.
        star(i)->reset();
        star(i)->setIsHighlight(false);
    }
}

void LevelWinPopupLayer::exitActionChangeLayerCallback() {
    mask()->setVisible(false);
}

void LevelWinPopupLayer::runScoreActionCallback() {
    // The score is read when the count starts, not when the popup is shown; without a record it
    // counts to 0.
    const int score = levelRecord() ? levelRecord()->score() : 0;
    highScoreLabel()->runScoreAnimation(score, this, &LevelWinPopupLayer::scoreActionDidFinished);
}

void LevelWinPopupLayer::scoreActionDidFinished() {
    // Capped at 3 because star() gives nullptr beyond index 2; zero or fewer stars light nothing.
    const int stars = levelRecord() ? std::min(levelRecord()->star(), kStarCount) : 0;
    const fe::Point c = contentCentre();
    for (int i = 0; i < stars; ++i) {
        PopupStarLayer* lit = star(i);
        const float delay = static_cast<float>(i) * kStarInterval;
        if (delay == 0)
            lit->runHighlightAnimation();
        else {
            fe::Action* turn = fe::Sequence::create({
                fe::DelayTime::create(delay),
                fe::CallFunc::create(lit, &PopupStarLayer::runHighlightAnimation),
            });
            // This tag differs from the star's own pop tag, so a waiting turn can be cancelled
            // without cutting short a pop already running.
            turn->setTag(kStarTurnActionTag);
            lit->runAction(turn);
        }
        // With three stars the shakes start about 0.13, 0.53 and 0.93 s from now. Each lasts 4/30
        // s, so one is over before the next moves the panel.
        contentLayer()->runAction(ContentShakeAction(c, delay + kShakeDelay));
    }
}

void LevelWinPopupLayer::enterActionDidFinished() {
    // The mask was hidden earlier in the same sequence, so this jump in scale is not seen.
    stencil()->setScale(1);
    setAnimating(false);
    contentLayer()->setAnchorPoint(fe::Point(0.5f, 0.5f));
    contentLayer()->setPosition(contentCentre());
}

void LevelWinPopupLayer::removeFromLayer() {
    // Off the map there is nothing to drop, and no exit sequence is started.
    if (!getParent()) return;
    setAnimating(true);
    // Three stages may still be ahead: the wait before the count, the count itself and the stars'
    // turns. Each is ended separately, because they run on different nodes.
    stopActionByTag(kScoreStartActionTag);
    if (highScoreLabel()->isCounting()) highScoreLabel()->setScore(highScoreLabel()->getScore());
    for (int i = 0; i < kStarCount; ++i) star(i)->stopActionByTag(kStarTurnActionTag);
    fe::Node* content = contentLayer();
    // Ends shakes still waiting as well; their moves back to the centre would pull against the
    // drop.
    content->stopAllActions();
    content->runAction(fe::Sequence::create({
        easeOut(fe::MoveBy::create(kBounceStepSeconds, kLift)),
        easeIn(fe::MoveTo::create(kDropSeconds, belowScreen())),
        fe::CallFunc::create(this, &LevelWinPopupLayer::exitActionDidFinished),
    }));
}

void LevelWinPopupLayer::exitActionDidFinished() {
    setAnimating(false);
    // The map's choice may show another popup and drop this one; keep it for the call.
    fe::RefPtr<LevelWinPopupLayer> self(this);
    // Calls the base directly, since this class's own removeFromLayer would start the drop again.
    // The choice is cleared before it is called, so it runs once even if the map shows this popup
    // again from inside the call. Close leaves it null and nothing follows.
    BasePopupLayer::removeFromLayer();
    if (Choice choice = std::exchange(_pendingChoice, nullptr)) (this->*choice)();
}

void LevelWinPopupLayer::onTouchEnded(fe::Touch*) {}

void LevelWinPopupLayer::nextSelect() {
    removeFromLayer();
    // Setting the choice after starting the exit is in time, because the exit takes 0.1 + 5/30 s
    // before its last callback reads it.
    _pendingChoice = &LevelWinPopupLayer::nextCallback;
}

void LevelWinPopupLayer::retrySelect() {
    removeFromLayer();
    _pendingChoice = &LevelWinPopupLayer::retryCallback;
}

void LevelWinPopupLayer::nextCallback() {
    // Runs once the popup has left the map, so the map is free to show something else.
    if (LaunchLayer* map = launchLayer())
        map->next(levelRecord());
    else
        fe::log("LevelWinPopupLayer: no map to go on to the next level");
}

void LevelWinPopupLayer::retryCallback() {
    if (LaunchLayer* map = launchLayer())
        map->retry(levelRecord());
    else
        fe::log("LevelWinPopupLayer: no map to retry the level");
}

void LevelWinPopupLayer::shareSelect() {
    shareRecord();
}

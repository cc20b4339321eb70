/*
 * Checks the popup shown when a level ends by moving a virtual clock and reading the popup's nodes
 * at chosen moments. The fixture's show() builds a record, gives it to the popup and puts the
 * popup into the stage's host layer; a test then calls run() with spans of seconds, which add up
 * from the moment of the show. Several tests show the same popup repeatedly, so leftovers from one
 * round would spoil the next. A finished exit is seen as the popup having no parent, while the
 * fixture's handle keeps the object alive to be read.
 */
#include "BaseButton.h"
#include "CapturedLog.h"
#include "LaunchLayer.h"
#include "LevelWinPopupLayer.h"
#include "PopupStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace popuptest {
namespace {

const fe::Point kCentre(kWidth / 2, kHeight / 2);
// One full screen height under the centre, (320, -568) against (320, 568): the panel's position
// before its rise and after its exit.
const fe::Point kBelow(kWidth / 2, -kHeight / 2);
const fe::Point kOutside(20, 20);
// The rise (after a short wait) and the bounces of the enter animation.
constexpr double kRiseEnds = 0.05 + 7.0 / 30;
constexpr double kEnterSeconds = kRiseEnds + 0.4;
// A lift of 0.1 s and a drop of 5/30 s, about 0.267 s in all.
constexpr double kExitSeconds = 0.1 + 5.0 / 30;
// Slightly more than a frame, so that rounding can't leave a run just short of the frame it is
// meant to include.
constexpr double kFrame = 1.0 / 60 + 1e-4;
constexpr const char* kMapPopupSound = "audio/popup-in.wav";

class LevelWinPopupLayerTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        popup = LevelWinPopupLayer::create();
        ASSERT_NE(popup, nullptr);
        popup->setPosition(kCentre);
    }
    // The reason goes into the record before the popup receives it, and the record is set before
    // the popup is shown. A failed ASSERT in here returns from show() only; the calling test
    // carries on.
    void show(int level, int stars, int score, bool won, const std::string& reason = "") {
        shown = record(level, stars, score, won);
        ASSERT_NE(shown, nullptr);
        shown->setDescription(reason);
        popup->setLevelRecord(shown);
        popup->showInLayer(host);
    }
    // Runs frame by frame until the count-up has ended; the virtual time it took.
    double runUntilCounted(double limit = 3) {
        double t = 0;
        run(0);
        // The pending start action has to be tested too: the count begins about 0.9 s after the
        // show, and until then isCounting() alone is false and would end the loop at once. If the
        // count never ends, the result is no longer below the limit, which the caller checks for.
        while (t < limit && (popup->highScoreLabel()->isCounting() ||
                             popup->getActionByTag(LevelWinPopupLayer::kScoreStartActionTag))) {
            run(1.0 / 60);
            t += 1.0 / 60;
        }
        return t;
    }
    int litStars() const {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += popup->star(i)->isHighlight();
        return n;
    }
    fe::Point contentAt() const { return popup->contentLayer()->getPosition(); }

    fe::RefPtr<LevelWinPopupLayer> popup;  // kept, as the map keeps it
    fe::RefPtr<LevelRecord> shown;
};

TEST_F(LevelWinPopupLayerTest, AWinOffersNextBelowTheLastLevelAndALossShowsWhy) {
    struct Case {
        int level;
        bool won;
        bool next;
        float retryY;
    };
    // One popup takes all five records in turn without being shown, so the layout must follow from
    // setLevelRecord() alone. The losses come after the wins and must therefore hide the score and
    // stars that the wins made visible. Level 399 still offers Next; level 400 does not.
    for (const Case& c :
         {Case{12, true, true, -225}, Case{399, true, true, -225}, Case{400, true, false, -225},
          Case{12, false, false, -206}, Case{400, false, false, -206}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", won " << c.won);
        popup->setLevelRecord(record(c.level, c.won ? 2 : 0, c.won ? 800 : 120, c.won));
        EXPECT_EQ(popup->levelLabel()->getNumber()->getString(), std::to_string(c.level));
        EXPECT_EQ(popup->nextButton()->isVisible(), c.next);
        if (c.won) {
            EXPECT_EQ(popup->nextButton()->isEnabled(), c.next);
        }
        // Next keeps its place even in the cases that hide it; only Retry moves between a win and
        // a loss.
        EXPECT_EQ(popup->nextButton()->getPosition(), kCentre + fe::Point(0, -140));
        EXPECT_TRUE(popup->retryButton()->isVisible());
        EXPECT_EQ(popup->retryButton()->getPosition(), kCentre + fe::Point(0, c.retryY));
        EXPECT_TRUE(popup->closeButton()->isVisible());
        const fe::Node* scoreAndStars[] = {popup->highScoreLabel(), popup->starBack(),
                                           popup->starFront(),      popup->star(0),
                                           popup->star(1),          popup->star(2)};
        for (const fe::Node* scoreOrStars : scoreAndStars)
            EXPECT_EQ(scoreOrStars->isVisible(), c.won);
        EXPECT_EQ(popup->failureBackground()->isVisible(), !c.won);
        EXPECT_EQ(popup->reasonLabel()->isVisible(), !c.won);
        EXPECT_FALSE(popup->shareButton()->isVisible());
    }
}

TEST_F(LevelWinPopupLayerTest, ALossShowsItsReasonUnderTheFailedTitle) {
    show(8, 0, 140, false, "The tray is full");
    EXPECT_EQ(popup->reasonLabel()->getString(), "The tray is full");
    EXPECT_EQ(popup->reasonLabel()->getFontName(), "Marker Felt");
    EXPECT_FLOAT_EQ(popup->reasonLabel()->getFontSize(), 28);
    EXPECT_EQ(popup->reasonLabel()->getPosition(), kCentre + fe::Point(0, -126));
    EXPECT_EQ(popup->failureBackground()->getPosition(), kCentre);
    // An ASSERT, because the next line reads child 0. The child's position is relative to the
    // failure background, not to the screen.
    ASSERT_EQ(popup->failureBackground()->getChildrenCount(), 1u);
    EXPECT_EQ(popup->failureBackground()->getChildren().at(0)->getPosition(), fe::Point(255, 290));
    // No stars light after a loss, however long it stays.
    run(5);
    EXPECT_EQ(litStars(), 0);
}

TEST_F(LevelWinPopupLayerTest, ItRisesFromBelowAsTheBackgroundClosesInBehindIt) {
    // The moments visited below, counted from the show: 0.05 s end of the wait, 0.267 s stencil
    // down to 80, 0.283 s panel at the centre, then four moves of 0.1 s each to +31, the centre,
    // -10 and the centre again, ending at 0.683 s.
    show(7, 3, 1000, true);
    EXPECT_TRUE(popup->isAnimating());
    EXPECT_FALSE(popup->hasPendingChoice());
    EXPECT_TRUE(popup->mask()->isVisible());
    EXPECT_FLOAT_EQ(popup->stencil()->getScale(), 228);
    EXPECT_EQ(contentAt(), kBelow);
    EXPECT_EQ(popup->highScoreLabel()->getScore(), 0);

    run(0.05);
    EXPECT_NEAR(contentAt().y, kBelow.y, 1);  // the short wait
    run(8.0 / 30 - 0.05);
    EXPECT_NEAR(popup->stencil()->getScale(), 80, 0.5f);
    run(kRiseEnds - 8.0 / 30 + kFrame);
    EXPECT_FALSE(popup->mask()->isVisible());  // hidden as the panel reaches the centre
    EXPECT_GT(contentAt().y, kCentre.y);
    EXPECT_LT(contentAt().y, kCentre.y + 31);
    // Taking off the frame added in the run before brings the clock to 0.383 s, the top of the
    // first bounce.
    run(0.1 - kFrame);
    EXPECT_NEAR(contentAt().y, kCentre.y + 31, 0.5f);
    EXPECT_NEAR(popup->contentLayer()->getScaleX(), 1.02f, 1e-3);
    run(0.1);
    EXPECT_NEAR(contentAt().y, kCentre.y, 0.5f);
    run(0.1);
    EXPECT_NEAR(contentAt().y, kCentre.y - 10, 0.5f);
    EXPECT_TRUE(popup->isAnimating());
    run(0.1 + kFrame);
    EXPECT_FALSE(popup->isAnimating());
    EXPECT_EQ(contentAt(), kCentre);
    EXPECT_FLOAT_EQ(popup->stencil()->getScale(), 1);
}

TEST_F(LevelWinPopupLayerTest,
       TheButtonsGrowInOneAfterAnotherAndTheScoreCountsFromNearlyOneSecond) {
    show(7, 0, 1000, true);
    struct Wait {
        const fe::Node* button;
        double from;
    };
    const Wait waits[] = {
        {popup->nextButton(), 0.6}, {popup->retryButton(), 0.7}, {popup->closeButton(), 0.8}};
    double now = 0;
    for (const Wait& w : waits) {
        // run() takes a span, not a point in time, so `now` remembers how far the clock has come.
        // The spans are 0.58, 0.1 and 0.1 s, each stopping 0.02 s before the next button starts to
        // grow.
        run(w.from - 0.02 - now);
        now = w.from - 0.02;
        EXPECT_FLOAT_EQ(w.button->getScale(), 0) << w.from;
    }
    run(0.9 - 0.02 - now);
    EXPECT_FALSE(popup->highScoreLabel()->isCounting());
    EXPECT_EQ(popup->highScoreLabel()->getScore(), 0);
    // From 0.88 to 0.92 s, across the start of the count at 0.9 s. The last button has then had
    // 0.12 s to grow past half its size.
    run(0.04);
    EXPECT_TRUE(popup->highScoreLabel()->isCounting());
    for (const Wait& w : waits) EXPECT_GT(w.button->getScale(), 0.5f);
    run(1);
    EXPECT_EQ(popup->highScoreLabel()->getNumber()->getString(), "1000");
}

TEST_F(LevelWinPopupLayerTest, TheStarsLightAtFourTenthsOfASecondEachWithAShakeOfThePanel) {
    for (int stars = 0; stars <= 3; ++stars) {
        SCOPED_TRACE(testing::Message() << stars << " stars");
        // The number of plays carries on from round to round, so each round compares with its own
        // starting value.
        const size_t chimes = played("audio/getstar.wav");
        show(7, stars, 1000, true);
        ASSERT_LT(runUntilCounted(), 3);
        // The count has just ended: the first star lights in that same frame.
        EXPECT_EQ(popup->highScoreLabel()->getScore(), 1000);
        EXPECT_EQ(litStars(), stars > 0 ? 1 : 0);

        // Frame by frame from the end of the count: when each star lit, and where the
        // panel was lowest near each shake.
        std::optional<double> litAt[3];
        double lowestAt[3] = {0, 0, 0};
        // Starting from the resting height means that a star without a shake leaves its entry
        // unchanged, which the check for unearned stars relies on.
        float lowest[3] = {kCentre.y, kCentre.y, kCentre.y};
        for (double t = 0; t < 2; t += 1.0 / 60) {
            for (int i = 0; i < 3; ++i) {
                if (!litAt[i] && popup->star(i)->isHighlight()) litAt[i] = t;
                // A star's shake is looked for between 4/30 and 8/30 s after its lighting time,
                // with the low point due at 6/30. For the second star that is 0.533 to 0.667 s and
                // 0.6 s. With 0.4 s between stars these windows don't overlap, so each dip belongs
                // to one star.
                const double shakeFrom = i * 0.4 + 4.0 / 30;
                if (t >= shakeFrom && t < shakeFrom + 4.0 / 30 && contentAt().y < lowest[i]) {
                    lowest[i] = contentAt().y;
                    lowestAt[i] = t;
                }
            }
            run(1.0 / 60);
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "star " << i + 1);
            if (i >= stars) {
                EXPECT_FALSE(litAt[i].has_value());
                EXPECT_FLOAT_EQ(lowest[i], kCentre.y);
                continue;
            }
            ASSERT_TRUE(litAt[i].has_value());
            // The state is sampled once a frame, so the times are allowed one and a half frames of
            // slack.
            EXPECT_NEAR(*litAt[i], i * 0.4, 1.5 / 60);
            EXPECT_NEAR(lowest[i], kCentre.y - 3, 0.3f);
            EXPECT_NEAR(lowestAt[i], i * 0.4 + 6.0 / 30, 1.5 / 60);
        }
        EXPECT_EQ(contentAt(), kCentre);
        EXPECT_EQ(played("audio/getstar.wav"), chimes + stars);
        popup->btnCloseSelected();
        run(kExitSeconds + kFrame);
        ASSERT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(LevelWinPopupLayerTest, ShowingItAgainStartsWithPlainStarsScoreZeroAndNoPendingChoice) {
    show(7, 3, 1000, true);
    run(4);
    ASSERT_EQ(litStars(), 3);
    popup->retrySelect();  // leaves with Retry pending ...
    // Well inside the 0.267 s exit, so the popup is still on its way out when it is shown again.
    run(0.05);
    ASSERT_TRUE(popup->hasPendingChoice());
    show(9, 1, 50, true);  // ... but the map shows a new result first
    EXPECT_FALSE(popup->hasPendingChoice());
    EXPECT_EQ(litStars(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->star(i)->getChildrenCount(), 0u) << i;  // no glow left over
        EXPECT_FLOAT_EQ(popup->star(i)->getScale(), 1) << i;
    }
    EXPECT_EQ(popup->highScoreLabel()->getScore(), 0);
    EXPECT_EQ(popup->highScoreLabel()->getNumber()->getString(), "0");
    EXPECT_EQ(contentAt(), kBelow);
    run(4);
    // Had the interrupted exit gone on, it would have taken the popup out of the host by now.
    EXPECT_EQ(popup->getParent(), host);
    EXPECT_EQ(litStars(), 1);
    EXPECT_EQ(popup->highScoreLabel()->getNumber()->getString(), "50");
}

TEST_F(LevelWinPopupLayerTest, ATapOutsideThePanelNeverClosesIt) {
    show(7, 2, 500, true);
    // The first tap falls within the bounces of the enter, the second on a panel at rest. The
    // second of waiting at the end is longer than a whole exit, so a popup that had begun to close
    // would be gone.
    run(0.3);
    tap(kOutside);
    run(4);
    tap(kOutside);
    run(1);
    EXPECT_EQ(popup->getParent(), host);
    EXPECT_FALSE(popup->isAnimating());
}

// Next and Retry reach the map once the popup has gone: both open a level-detail popup
// there (Next for the following level, as its successor is already open), which the map
// announces with its popup sound. Close leaves the map as it is.
TEST_F(LevelWinPopupLayerTest, NextRetryAndCloseLeaveWithTheExitAndThenHandOverToTheMap) {
    LaunchLayer* map = GameScene::singletonScene()->launchLayer();
    ASSERT_NE(map, nullptr);
    popup->setLaunchLayer(map);
    struct Case {
        const char* button;
        bool handsOver;
    };
    for (const Case& c : {Case{"next", true}, Case{"retry", true}, Case{"close", false}}) {
        SCOPED_TRACE(c.button);
        show(7, 2, 500, true);
        // The count and both stars are over by now, so the panel rests at the centre when the
        // button's position is worked out for the tap.
        run(3);
        const std::string which = c.button;
        BaseButton* button = which == "next"    ? popup->nextButton()
                             : which == "retry" ? popup->retryButton()
                                                : popup->closeButton();
        const size_t opened = played(kMapPopupSound);
        tap(centreOf(button));
        EXPECT_TRUE(popup->isAnimating());
        EXPECT_EQ(popup->hasPendingChoice(), c.handsOver);
        // The exit begins with a lift of 20. The popup is still in the host at this point, so the
        // map must not have played its sound yet.
        run(0.1);
        EXPECT_NEAR(contentAt().y, kCentre.y + 20, 0.5f);
        EXPECT_EQ(popup->getParent(), host);
        EXPECT_EQ(played(kMapPopupSound), opened);
        run(5.0 / 30 + kFrame);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_FALSE(popup->isAnimating());
        EXPECT_FALSE(popup->hasPendingChoice());
        EXPECT_NEAR(contentAt().y, kBelow.y, 0.5f);
        EXPECT_EQ(played(kMapPopupSound), opened + (c.handsOver ? 1 : 0));
    }
}

// A choice made while the score still counts, or between two stars, ends the show: no
// star chimes as the panel leaves, and no shake pulls it back towards the middle.
TEST_F(LevelWinPopupLayerTest, AChoiceMadeBeforeTheStarsHaveLitLeavesWithoutThem) {
    struct Case {
        double tapAt;  // after the show
        int chimes;    // stars lit by then
    };
    // The count runs from 0.9 s to 1.4 s; the stars light at 1.4, 1.8 and 2.2 s.
    for (const Case& c : {Case{1.0, 0}, Case{1.3, 0}, Case{1.6, 1}, Case{2.0, 2}}) {
        SCOPED_TRACE(c.tapAt);
        const size_t chimes = played("audio/getstar.wav");
        show(7, 3, 1000, true);
        // The taps at 1.6 and 2.0 s land in the middle of a shake: the first star's runs from
        // about 1.53 to 1.67 s, the second's from 1.93 to 2.07 s. The exit thus has to stop a move
        // in progress as well as the stars still to come.
        run(c.tapAt);
        ASSERT_EQ(played("audio/getstar.wav"), chimes + c.chimes);
        tap(centreOf(popup->retryButton()));
        ASSERT_TRUE(popup->hasPendingChoice());
        // Past the opening lift, the only rise in the exit. From here the panel may only sink, so
        // each frame is held against the lowest height so far.
        run(0.1 + kFrame);
        float lowest = contentAt().y;
        while (popup->getParent()) {
            run(1.0 / 60);
            EXPECT_LE(contentAt().y, lowest);
            lowest = std::min(lowest, contentAt().y);
        }
        EXPECT_EQ(played("audio/getstar.wav"), chimes + c.chimes);
        EXPECT_EQ(litStars(), c.chimes);
    }
}

TEST_F(LevelWinPopupLayerTest, WithoutAMapTheChoicesAreLoggedAndDropped) {
    for (auto choose : {&LevelWinPopupLayer::nextSelect, &LevelWinPopupLayer::retrySelect}) {
        show(7, 2, 500, true);
        run(3);
        // Declared inside the loop, so that each of the two choices has to log the message itself.
        CapturedLog log;
        ((*popup).*choose)();
        run(1);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_TRUE(log.contains("LevelWinPopupLayer: no map"));
    }
}

TEST_F(LevelWinPopupLayerTest, SharingHandsTheResultsScoreToTheHost) {
    show(7, 2, 640, true);
    // Called directly, as a win leaves the share button hidden. No time has run since the show, so
    // the score label still stands at 0 and the 640 has to come from the record.
    popup->shareSelect();
    ASSERT_EQ(hostMessages.size(), 1u);
    EXPECT_EQ(hostMessages[0].name, "startShare");
    EXPECT_EQ(hostMessages[0].params["content"],
              "I got 640 scores in Fondelia! Come play and beat my score!");
}

}  // namespace
}  // namespace popuptest

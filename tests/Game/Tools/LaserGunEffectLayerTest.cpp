// The laser against the clock, started by a real tap on its icon: one colour from the
// tray plus the missing gems of that colour from the board, exactly three each use, the
// sight on the first, the beams, the tray closing its gaps, one completion.
#include "CapturedLog.h"
#include "GemActions.h"
#include "GunSight.h"
#include "ToolsStage.h"

#include <cmath>
#include <numbers>
#include <set>

namespace toolstest {
namespace {

constexpr int kRed = 1, kBlue = 2, kGreen = 3;

class Laser : public ToolsStage {
protected:
    // Level 2: six gems side by side; the tray is filled one settled gem at a time.
    void SetUp() override {
        ToolsStage::SetUp();
        playReady(2);
    }
    void settleOnTray(const std::vector<int>& colours) {
        for (int c : colours) {
            toTray(c);
            step(3);
        }
    }
    LaserGunEffectLayer* effect() const {
        return dynamic_cast<LaserGunEffectLayer*>(play->running);
    }
    size_t gemsInPlay() const { return boardGems().size() + tray->ownedGems().size(); }
};

TEST_F(Laser, OneColourLeavesTheTrayWithTheBoardGemsThatMakeThree) {
    std::set<int> chosen;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        tray->clear();
        board->clear();
        playReady(2);
        paint({kRed, kRed, kBlue, kGreen, kGreen, kGreen});
        settleOnTray({kRed, kBlue, kBlue});
        const std::vector<GemNode*> before(tray->gems().begin(), tray->gems().end());
        std::map<GemNode*, fe::Point> onScreen;
        for (GemNode* gem : before) onScreen[gem] = centre(gem);
        for (GemNode* gem : boardGems()) onScreen[gem] = centre(gem);
        fe::seedRandom(seed);
        tapIcon(1);
        LaserGunEffectLayer* laser = effect();
        ASSERT_NE(laser, nullptr);
        fe::RefPtr<LaserGunEffectLayer> keep(laser);
        step(1.0 / 3 + 1.0 / 60);
        ASSERT_EQ(laser->targets().size(), 3u);
        const int colour = laser->targets().at(0)->getGemColor();
        chosen.insert(colour);
        for (GemNode* gem : laser->targets()) {
            EXPECT_EQ(gem->getGemColor(), colour);
            // Taken from the tray or the board, each stays where it was on screen.
            EXPECT_EQ(gem->getParent(), laser);
            EXPECT_LT(centre(gem).distance(onScreen[gem]), 0.01f);
        }
        // The tray's gems of the colour come first, from the last in the tray's list.
        if (colour == kRed) {
            EXPECT_EQ(laser->targets().at(0), before[0]);
        } else {
            EXPECT_EQ(laser->targets().at(0), before[2]);
            EXPECT_EQ(laser->targets().at(1), before[1]);
        }
        step(3);
        EXPECT_EQ(play->completions, static_cast<int>(seed));
        // The other colour stays, closed up from the first place, the needle on its count.
        const int kept = colour == kRed ? kBlue : kRed;
        const size_t left = colour == kRed ? 2 : 1;
        ASSERT_EQ(tray->settledGems().size(), left);
        for (size_t i = 0; i < left; ++i) {
            EXPECT_EQ(tray->settledGems().at(i)->getGemColor(), kept);
            EXPECT_EQ(tray->settledGems().at(i)->getPosition(),
                      GemsPoolLayer::GetGemPositionInPool(static_cast<int>(i)));
        }
        EXPECT_EQ(tray->degree(), static_cast<int>(left));
        EXPECT_EQ(boardColours()[colour], 0);
        EXPECT_EQ(gemsInPlay(), 9u - 3u);
        setCount(2, 2);
    }
    EXPECT_EQ(chosen, (std::set<int>{kRed, kBlue}));
}

TEST_F(Laser, TheWholeUseAgainstTheClock) {
    paint({kRed, kRed, kBlue, kBlue, kGreen, kGreen});
    settleOnTray({kRed, kBlue, kGreen});
    fe::seedRandom(7);
    tapIcon(1);
    LaserGunEffectLayer* laser = effect();
    fe::RefPtr<LaserGunEffectLayer> keep(laser);
    const fe::Size win = laser->getContentSize();
    const fe::Size gun = laser->gun()->getContentSize();
    double marked = -1, fading = -1, closing = -1, completed = -1;
    bool touchOff = true;
    const int needle = tray->degree();
    const auto heard = listen(3.0, [&](double t) {
        if (marked < 0 && !laser->targets().empty()) {
            marked = t;
            EXPECT_EQ(laser->gun()->getPosition(),
                      fe::Point(win.width - gun.width / 2 - 20, win.height - 0.75f * gun.height));
            for (GemNode* gem : laser->targets()) {
                EXPECT_EQ(gem->getParent(), laser);
                EXPECT_EQ(gem->getOpacity(), 204);
                EXPECT_EQ(gem->getColor(), fe::Color3B::WHITE);
            }
            // The sight stands on the first target.
            GunSight* sight = nullptr;
            for (fe::Node* child : laser->getChildren())
                if (auto* s = dynamic_cast<GunSight*>(child)) sight = s;
            ASSERT_NE(sight, nullptr);
            EXPECT_EQ(sight->getPosition(), laser->targets().at(0)->getPosition());
            EXPECT_EQ(sight->getLocalZOrder(), 100);
            // Each beam runs from the glow or the previous target to its own.
            for (size_t i = 0; i < 3; ++i) {
                fe::Sprite* beam = laser->beams().at(i);
                const fe::Point from = i == 0 ? laser->lightPoint()->getPosition()
                                              : laser->targets().at(i - 1)->getPosition();
                const fe::Point to = laser->targets().at(i)->getPosition();
                EXPECT_EQ(beam->getPosition(), from);
                EXPECT_NEAR(beam->getScaleX(), from.distance(to), 1e-3);
                EXPECT_NEAR(beam->getRotation(),
                            std::atan2(from.y - to.y, to.x - from.x) * 180 / std::numbers::pi,
                            1e-3);
                EXPECT_EQ(beam->getOpacity(), 0);
            }
        }
        if (fading < 0 && marked > 0 &&
            laser->targets().at(0)->getActionByTag(GemActionTagDisappear))
            fading = t;
        // The tray's needle turns to the gems left when the tray closes its gaps.
        if (closing < 0 && tray->degree() != needle) closing = t;
        if (completed < 0 && play->completions > 0) completed = t;
        if (completed < 0) touchOff &= !tools->isEnable() && !board->isTouchEnabled();
    });
    expectMoments(times(heard, "audio/laser.mp3"), {1.0 / 3});
    expectMoments({marked}, {1.0 / 3});
    expectMoments({fading}, {1.0 / 3 + 23.0 / 24});
    expectMoments({closing}, {1.0 / 3 + 23.0 / 24 + 11.0 / 12});
    expectMoments({completed}, {1.0 / 3 + 23.0 / 24 + 11.0 / 12 + 1.0 / 3});
    EXPECT_TRUE(touchOff);
    EXPECT_EQ(play->completions, 1);
    EXPECT_EQ(laser->getParent(), nullptr);
    EXPECT_EQ(gemsInPlay(), 6u);
    EXPECT_EQ(tray->settledGems().size(), 2u);
    listen(5);
    EXPECT_EQ(play->completions, 1);
}

TEST_F(Laser, TheGlowAndTheSightPlayOutAndTheSightLeaves) {
    paint({kRed, kRed, kBlue, kBlue, kGreen, kGreen});
    settleOnTray({kRed});
    tapIcon(1);
    LaserGunEffectLayer* laser = effect();
    fe::RefPtr<LaserGunEffectLayer> keep(laser);
    step(1.0 / 3 + 1.0 / 60);
    GunSight* sight = nullptr;
    for (fe::Node* child : laser->getChildren())
        if (auto* s = dynamic_cast<GunSight*>(child)) sight = s;
    ASSERT_NE(sight, nullptr);
    fe::RefPtr<GunSight> keepSight(sight);
    const fe::Point c(sight->getContentSize().width / 2, sight->getContentSize().height / 2);
    EXPECT_EQ(sight->corner(GunSight::CornerTopLeft)->getPosition(), c + fe::Point(-48, 48));
    EXPECT_EQ(sight->corner(GunSight::CornerBottomRight)->getRotation(), 180);
    EXPECT_EQ(sight->corner(GunSight::CornerTopLeft)->getOpacity(), 0);
    // Corners: hidden for 5/24 s, at once opaque, at ±38 after 1/12 s more.
    step(5.0 / 24 + 1.0 / 12 + 0.01);
    EXPECT_EQ(sight->corner(GunSight::CornerBottomLeft)->getOpacity(), 255);
    EXPECT_EQ(sight->corner(GunSight::CornerBottomLeft)->getPosition(), c + fe::Point(-38, -38));
    EXPECT_FLOAT_EQ(sight->centre()->getScale(), 1.0f);
    // The glow swells to 4.5 at 1 s and is gone 1/6 s later.
    step(1.0 - (5.0 / 24 + 1.0 / 12 + 0.01) - 1.0 / 60);
    EXPECT_NEAR(laser->lightPoint()->getScale(), 4.5f, 0.1f);
    EXPECT_EQ(sight->getParent(), nullptr);  // gone after 0.75 s
    step(4.0 / 24 + 1.0 / 60);
    EXPECT_FLOAT_EQ(laser->lightPoint()->getScale(), 0.0f);
}

TEST_F(Laser, ABoardShortOfTheColourGivesWhatItHasAndTheColourStillLeavesTheTray) {
    struct Case {
        std::vector<int> board, tray;
        size_t vanished;
        std::string line;
    };
    for (const Case& c :
         {Case{{kRed, kBlue, kBlue, kBlue, kGreen, kGreen},
               {kRed},
               2,
               "LaserGunEffectLayer: the board holds 1 of colour 1, 2 were missing"},
          Case{{kBlue, kBlue, kBlue, kGreen, kGreen, kGreen},
               {kRed, kRed},
               2,
               "LaserGunEffectLayer: the board holds none of colour 1, 1 were missing"}}) {
        SCOPED_TRACE(c.vanished);
        tray->clear();
        board->clear();
        playReady(2);
        paint(c.board);
        settleOnTray(c.tray);
        setCount(2, 1);
        CapturedLog log;
        const int completions = play->completions;
        const size_t before = gemsInPlay();
        tapIcon(1);
        listen(3);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(play->completions, completions + 1);
        EXPECT_EQ(gemsInPlay(), before - c.vanished);
        EXPECT_EQ(boardColours()[kRed], 0);
        EXPECT_TRUE(tray->gems().empty());
        EXPECT_FALSE(tray->hasRemainGems());
    }
}

TEST_F(Laser, AGemStillFlyingToTheTrayIsTakenAndNeverLands) {
    paint({kRed, kRed, kBlue, kBlue, kGreen, kGreen});
    settleOnTray({kBlue});
    // A blue pick from the board, and the laser in the same frame.
    GemNode* picked = gemAt(0, 0, 1)->getGemColor() == kBlue ? gemAt(0, 0, 1) : nullptr;
    for (GemNode* gem : boardGems())
        if (gem->getGemColor() == kBlue && board->visibleNodes().contains(gem)) picked = gem;
    ASSERT_NE(picked, nullptr);
    fe::RefPtr<GemNode> keep(picked);
    tap(centre(picked));
    ASSERT_TRUE(tray->gems().contains(picked));
    tapIcon(1);
    listen(4);
    EXPECT_EQ(play->completions, 1);
    EXPECT_EQ(picked->getParent(), nullptr);
    EXPECT_FALSE(tray->hasRemainGems());
    EXPECT_TRUE(tray->settledGems().empty());
    EXPECT_EQ(tray->degree(), 0);
    EXPECT_EQ(play->loseChecks, 0);
    EXPECT_EQ(boardColours()[kBlue], 0);
}

TEST_F(Laser, APressInTheFrameThatFillsTheTrayFreesItBeforeTheLastGemSettles) {
    // Six gems of six colours settled; the seventh pick fills the tray and turns the board
    // off; the laser, pressed in the same frame, takes a colour and the tray has room.
    board->clear();
    playReady(2);
    paint({7, 7, 7, 8, 8, 8});
    settleOnTray({1, 2, 3, 4, 5, 6});
    GemNode* seventh = board->visibleNodes().at(0);
    tap(centre(seventh));
    EXPECT_FALSE(tray->isAvailable());
    EXPECT_FALSE(board->isTouchEnabled());
    tapIcon(1);
    listen(4);
    EXPECT_EQ(play->used, (std::vector<int>{2}));
    EXPECT_EQ(play->loseChecks, 0);
    EXPECT_TRUE(tray->isAvailable());
    EXPECT_TRUE(board->isTouchEnabled());
    EXPECT_LE(tray->settledGems().size(), 6u);
}

}  // namespace
}  // namespace toolstest

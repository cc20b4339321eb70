// The shuffle against the clock, started by a real tap on its icon: the same gems stay in
// the same places, each colour keeps its count, the tray is untouched, one completion.
#include "ParticleSystemQuad.h"
#include "ToolsStage.h"

namespace toolstest {
namespace {

using Shuffle = ToolsStage;

// Taken before the tap and again after the run, then compared field by field. Gems are held by
// pointer, so one replaced by a new node at the same spot would show as a difference, as would one
// that moved.
struct Snapshot {
    std::map<GemNode*, fe::Point> places;
    std::map<int, int> colours;
    std::vector<GemNode*> visible, slots;
    std::vector<fe::Point> slotPlaces;
};

TEST_F(Shuffle, TheBoardTradesColoursInPlaceAndTheTrayIsLeftAlone) {
    playReady(1);
    paint({1, 2, 3, 1, 2, 3, 1, 2, 3});
    toTray(4);
    toTray(5);
    // Positions are about to be recorded, so whatever motion the tray gives its two new gems gets
    // three seconds to end first.
    step(3);
    auto snapshot = [&] {
        Snapshot s;
        for (GemNode* gem : boardGems()) s.places[gem] = gem->getPosition();
        s.colours = boardColours();
        s.visible.assign(board->visibleNodes().begin(), board->visibleNodes().end());
        for (GemNode* gem : tray->gems()) {
            s.slots.push_back(gem);
            s.slotPlaces.push_back(gem->getPosition());
        }
        return s;
    };
    const Snapshot before = snapshot();
    // The colour counts must come out equal, so they cannot show that a shuffle took place; this
    // record of each gem's own colour can.
    std::map<GemNode*, int> colourOf;
    for (GemNode* gem : boardGems()) colourOf[gem] = gem->getGemColor();

    tapIcon(2);
    auto* flower = dynamic_cast<SunFlowerEffectLayer*>(play->running);
    ASSERT_NE(flower, nullptr);
    // The layer leaves its parent when it completes and is still read after that, so the test
    // holds a reference of its own.
    fe::RefPtr<SunFlowerEffectLayer> keep(flower);
    const fe::Size win = flower->getContentSize();
    EXPECT_EQ(
        flower->flower()->getPosition(),
        fe::Point(win.width + flower->flower()->getContentSize().width / 2, win.height / 2 + 200));
    const fe::Point boardHome = board->getPosition();
    // -1 means not seen yet, and only the first sighting is kept. A moment that never comes stays
    // -1 and fails its check below.
    double petals = -1, shaking = -1, completed = -1;
    bool touchOff = true;
    const auto heard = listen(3.0, [&](double t) {
        if (petals < 0)
            for (fe::Node* child : flower->getChildren())
                if (dynamic_cast<fe::ParticleSystemQuad*>(child)) petals = t;
        // The board's own shuffle begins by fading every gem.
        if (shaking < 0 && boardGems()[0]->getNumberOfRunningActions() > 0) shaking = t;
        if (completed < 0 && play->completions > 0) completed = t;
        // Completion turns both switches back on, and the line above has already recorded it, so
        // the completing frame is left out here.
        if (completed < 0) touchOff &= !tools->isEnable() && !board->isTouchEnabled();
        if (std::abs(t - 7.0 / 24) < 1e-6) {
            EXPECT_EQ(flower->flower()->getPosition(), fe::Point(win.width / 2, win.height / 2));
            EXPECT_EQ(flower->dimLayer()->getOpacity(), 133);
        }
    });
    expectMoments(times(heard, "audio/rearrange_wind.mp3"), {0});
    ASSERT_EQ(heard.size(), 1u);
    expectMoments({petals}, {1.0 / 6});
    expectMoments({shaking}, {7.0 / 12});
    // This is 2.725 s, between frames 163 and 164, so the sighting is due at 164 / 60 = 2.733 s,
    // inside the one frame expectMoments allows.
    expectMoments({completed}, {7.0 / 12 + 1.875 + 4.0 / 15});
    EXPECT_TRUE(touchOff);
    EXPECT_EQ(play->completions, 1);
    EXPECT_EQ(flower->getParent(), nullptr);

    const Snapshot after = snapshot();
    EXPECT_EQ(after.places, before.places);
    EXPECT_EQ(after.colours, before.colours);
    EXPECT_EQ(after.visible, before.visible);
    EXPECT_EQ(after.slots, before.slots);
    EXPECT_EQ(after.slotPlaces, before.slotPlaces);
    EXPECT_EQ(board->getPosition(), boardHome);
    for (GemNode* gem : boardGems()) EXPECT_EQ(gem->getOpacity(), 255);
    int changed = 0;
    for (auto [gem, colour] : colourOf) changed += gem->getGemColor() != colour;
    EXPECT_GT(changed, 0);
    // Five more seconds would bring out a late second completion.
    listen(5);
    EXPECT_EQ(play->completions, 1);
}

TEST_F(Shuffle, TheFlowerWobblesThenBurstsAway) {
    tapIcon(2);
    auto* flower = dynamic_cast<SunFlowerEffectLayer*>(play->running);
    fe::RefPtr<SunFlowerEffectLayer> keep(flower);
    fe::Sprite* sprite = flower->flower();
    struct Pose {
        double at;
        float rotation, scale;
    };
    double now = 0;
    // Swoop 7/24, wait 5/24, turn to -10 in 1/24, then the nine turns and scalings.
    for (Pose p : {Pose{13.0 / 24, -10, 1}, Pose{13.0 / 24 + 1.0 / 6, 14, 1.5f},
                   Pose{13.0 / 24 + 1.0 / 6 + 0.25, 9, 1.4f},
                   Pose{13.0 / 24 + 1.0 / 6 + 0.25 + 1.0 / 3, -10, 1.5f},
                   Pose{13.0 / 24 + 1.0 / 6 + 0.25 + 1.0 / 3 + 1.0 / 12, -10, 0.63f}}) {
        // Poses hold times since the tap but step() takes a length: the second pose, at 17/24 s,
        // is reached from 13/24 s by a step of 1/6 s.
        step(p.at - now);
        now = p.at;
        // Sampled in the last frame ending before each pose, so up to one frame short.
        EXPECT_NEAR(sprite->getRotation(), p.rotation, 3) << p.at;
        EXPECT_NEAR(sprite->getScale(), p.scale, 0.1f) << p.at;
    }
    // Two frames more than 5/24 s let the last motion end, so its values can be compared exactly.
    step(5.0 / 24 + 1.0 / 30);
    EXPECT_FLOAT_EQ(sprite->getScale(), 7);
    EXPECT_EQ(sprite->getOpacity(), 0);
}

}  // namespace
}  // namespace toolstest

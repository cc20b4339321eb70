// Random play against a plain model of the tray: thousands of pick sequences with random
// timing, flights of every length and now and then the laser, checking that the scale
// never loses a gem, keeps each colour in one run and reports a loss exactly when the
// model is full.
#include "PoolStage.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <sstream>

namespace {

constexpr int kMaxColour = 7;
using Counts = std::array<int, kMaxColour + 1>;

// The rules with nothing but counts: three of a colour leave, seven left is full.
struct TrayModel {
    Counts counts{};
    int size() const { return std::accumulate(counts.begin(), counts.end(), 0); }
    bool full() const { return size() >= 7; }
    void add(int colour) {
        if (++counts[colour] == 3) counts[colour] = 0;
    }
    void take(int colour) { counts[colour] = 0; }
};

Counts countsOf(const fe::RefVector<GemNode>& gems) {
    Counts counts{};
    for (GemNode* g : gems) ++counts[g->getGemColor()];
    return counts;
}

// Each colour forms one run: once a run ends its colour never comes back.
bool grouped(const fe::RefVector<GemNode>& gems) {
    unsigned closed = 0;
    int current = -1;
    for (GemNode* g : gems) {
        const int c = g->getGemColor();
        if (c == current) continue;
        if (closed & (1u << c)) return false;
        if (current >= 0) closed |= 1u << current;
        current = c;
    }
    return true;
}

class GemsPoolPropertyTest : public playtest::PoolStage {
protected:
    // What must hold after every frame; returns a description of the first breach.
    std::string breach() const {
        if (!grouped(pool->gems())) return "slots split a colour";
        if (!grouped(pool->settledGems())) return "settled gems split a colour";
        if (countsOf(pool->gems()) != model.counts) return "slots differ from the model";
        if (pool->isAvailable() == model.full()) return "admission differs from the model";
        for (GemNode* g : pool->gems()) {
            if (!pool->ownedGems().contains(g)) return "a slot names a gem the scale lost";
            if (g->getActionByTag(GemActionTagDisappear)) return "a slot names a vanishing gem";
        }
        for (GemNode* g : pool->settledGems())
            if (!pool->ownedGems().contains(g)) return "a settled gem is not owned";
        for (GemNode* g : pool->ownedGems())
            if (!g->getParent()) return "an owned gem left the screen";
        return {};
    }
    // Runs frames, checking after each; false on a breach.
    bool run(int frames, std::string& why) {
        for (int i = 0; i < frames; ++i) {
            step(1.0 / 60);
            why = breach();
            if (!why.empty()) return false;
        }
        return true;
    }
    // Once every animation has ended the scale shows exactly what the model holds.
    std::string settledBreach() const {
        if (countsOf(pool->ownedGems()) != model.counts) return "owned gems differ from the model";
        if (pool->settledGems().size() != pool->ownedGems().size())
            return "a gem is owned but not settled";
        if (pool->degree() != static_cast<int>(pool->settledGems().size()))
            return "the needle shows another count";
        for (size_t i = 0; i < pool->settledGems().size(); ++i) {
            GemNode* g = pool->settledGems().at(i);
            if (g->getParent() != pool->gemContainer()) return "a gem never settled";
            if (g->getPosition() != GemsPoolLayer::GetGemPositionInPool(static_cast<int>(i)))
                return "a gem is not at its place";
            if (g->getNumberOfRunningActions()) return "a gem is still moving";
        }
        return {};
    }

    TrayModel model;
};

TEST_F(GemsPoolPropertyTest, RandomPlayKeepsTheScaleTrueToTheRules) {
    int realLosses = 0;
    owner.onLose = [&] {
        // The play screen ignores a report while the tray still has room.
        if (pool->isAvailable()) return;
        ++realLosses;
        EXPECT_TRUE(model.full());
    };
    // Nothing here is about pixels: an unseen scale skips drawing and runs the same.
    pool->setVisible(false);
    std::mt19937 rng(4242);
    int fulls = 0, lasers = 0;
    for (int round = 0; round < 2000; ++round) {
        pool->clear();
        model = TrayModel();
        realLosses = 0;
        std::ostringstream script;  // what happened, for a failure message
        const int colours = std::uniform_int_distribution<int>(2, kMaxColour)(rng);
        const int picks = std::uniform_int_distribution<int>(5, 30)(rng);
        std::string why;
        bool ok = true;
        for (int p = 0; p < picks && ok; ++p) {
            // Bursts of quick picks and pauses alike.
            const int wait = rng() % 3 == 0 ? 0 : std::uniform_int_distribution<int>(1, 70)(rng);
            ok = run(wait, why);
            if (!ok) break;
            if (model.full()) {
                ok = run(300, why);
                if (!ok) break;
                ++fulls;
                EXPECT_GT(realLosses, 0) << "a full tray never reported its loss\n" << script.str();
                if (rng() % 2) break;  // the player gives up; else plays on with the laser
                realLosses = 0;
            } else if (pool->gems().empty() || rng() % 25 != 0) {
                const int colour = std::uniform_int_distribution<int>(1, colours)(rng);
                const fe::Point from(std::uniform_real_distribution<float>(0, 690)(rng),
                                     std::uniform_real_distribution<float>(150, 1400)(rng));
                script << "t" << fe::Director::getInstance().getTotalFrames() << " pick " << colour
                       << " from " << from.x << "," << from.y << "\n";
                pick(colour, from);
                model.add(colour);
                why = breach();
                ok = why.empty();
                continue;
            }
            fe::RefVector<GemNode> taken = pool->getSomeGemsAndClear(true);
            ASSERT_FALSE(taken.empty());
            script << "t" << fe::Director::getInstance().getTotalFrames() << " laser "
                   << taken.at(0)->getGemColor() << "\n";
            model.take(taken.at(0)->getGemColor());
            pool->rearrangeNodes();
            ++lasers;
            why = breach();
            ok = why.empty();
        }
        if (ok) ok = run(300, why);
        if (ok) why = settledBreach();
        ASSERT_TRUE(why.empty()) << "round " << round << ": " << why << "\n" << script.str();
        if (!model.full()) {
            EXPECT_EQ(realLosses, 0) << "round " << round << "\n" << script.str();
        }
        picked.clear();
    }
    // The runs did reach the cases that matter.
    EXPECT_GT(fulls, 100);
    EXPECT_GT(lasers, 100);
}

}  // namespace
